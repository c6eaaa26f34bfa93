#pragma once
// The tests' handle on their scripted converter library: loads it by path (and keeps it loaded,
// so its script and record survive the binding's load and release), scripts its answers and
// reads back what it was called with.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vt::testing {

class ScriptedConverter {
public:
    explicit ScriptedConverter(const QString& path);
    ~ScriptedConverter();
    ScriptedConverter(const ScriptedConverter&) = delete;
    ScriptedConverter& operator=(const ScriptedConverter&) = delete;

    QString path() const { return path_; }

    // Options (by name) and bare arguments (by text) answered 1.
    void reject(const QString& optionOrArgument);
    // The callback calls of the next run, in order.
    void addCall(double total, double current, int state);
    void setResult(int result);
    // ExecConverter returns after the first call answered 0.
    void stopOnZero(bool yes);
    // Runs before each callback call, with its index from 0.
    std::function<void(int)> beforeCall;

    // Every call so far ("ClearConverter", "SetOptionA -y", "SetOptionValueA -r 10",
    // "ExecConverter", "answer 1", "ExecConverter returns").
    QStringList log() const;
    // Only the option calls, without the function names: "-hq", "-r 10", ...
    QStringList options() const;
    // The callback's answers, in order.
    QList<int> answers() const;
    bool ran() const { return log().contains(QStringLiteral("ExecConverter")); }

private:
    static void hook(int index, void* self);

    QString path_;
    void* lib_ = nullptr;
    void (*reset_)() = nullptr;
    void (*reject_)(const char*) = nullptr;
    void (*addCall_)(double, double, int) = nullptr;
    void (*setResult_)(int) = nullptr;
    void (*stopOnZero_)(int) = nullptr;
    void (*setHook_)(void (*)(int, void*), void*) = nullptr;
    const char* (*log_)() = nullptr;
};

}  // namespace vt::testing
