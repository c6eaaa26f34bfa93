/*
 * Opens the scripted converter library by path and drives it through its Script_* functions. The
 * constructor looks each one up into a function pointer, clears any earlier script and registers a
 * static hook that forwards every callback index to beforeCall. The scripting methods pass
 * straight to those pointers. log(), options(), answers() and ran() all read the library's record,
 * and options() and answers() filter it by line prefix. The destructor clears the script again,
 * which also drops the hook's pointer to this object, before closing the library.
 */
#include "tests/encoder/ScriptedConverter.h"

#include <QFile>
#include <dlfcn.h>
#include <stdexcept>

namespace vt::testing {

namespace {
// A missing symbol throws with its name, so no member pointer is left null after construction.
template <typename Fn>
void resolve(void* lib, const char* name, Fn& out)
{
    out = reinterpret_cast<Fn>(dlsym(lib, name));
    if (!out)
        throw std::runtime_error(std::string("scripted converter lacks ") + name);
}
}  // namespace

ScriptedConverter::ScriptedConverter(const QString& path) : path_(path)
{
    lib_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib_)
        throw std::runtime_error(dlerror());
    resolve(lib_, "Script_Reset", reset_);
    resolve(lib_, "Script_Reject", reject_);
    resolve(lib_, "Script_AddCall", addCall_);
    resolve(lib_, "Script_SetResult", setResult_);
    resolve(lib_, "Script_StopOnZero", stopOnZero_);
    resolve(lib_, "Script_SetHook", setHook_);
    resolve(lib_, "Script_Log", log_);
    reset_();
    setHook_(&ScriptedConverter::hook, this);
}

ScriptedConverter::~ScriptedConverter()
{
    reset_();
    dlclose(lib_);
}

void ScriptedConverter::hook(int index, void* self)
{
    auto* me = static_cast<ScriptedConverter*>(self);
    if (me->beforeCall)
        me->beforeCall(index);
}

void ScriptedConverter::reject(const QString& optionOrArgument)
{
    reject_(QFile::encodeName(optionOrArgument).constData());
}

void ScriptedConverter::addCall(double total, double current, int state)
{
    addCall_(total, current, state);
}

void ScriptedConverter::setResult(int result)
{
    setResult_(result);
}

void ScriptedConverter::stopOnZero(bool yes)
{
    stopOnZero_(yes ? 1 : 0);
}

QStringList ScriptedConverter::log() const
{
    // SkipEmptyParts drops the empty piece after the newline that ends every record line.
    return QString::fromLocal8Bit(log_()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList ScriptedConverter::options() const
{
    QStringList out;
    for (const QString& line : log()) {
        for (const QLatin1String prefix : {QLatin1String("SetOptionA "), QLatin1String("SetOptionValueA ")}) {
            if (line.startsWith(prefix))
                out.append(line.mid(prefix.size()));
        }
    }
    return out;
}

QList<int> ScriptedConverter::answers() const
{
    QList<int> out;
    for (const QString& line : log()) {
        // mid(7) skips "answer " (seven characters), so "answer 1" gives 1.
        if (line.startsWith(QLatin1String("answer ")))
            out.append(line.mid(7).toInt());
    }
    return out;
}

}  // namespace vt::testing
