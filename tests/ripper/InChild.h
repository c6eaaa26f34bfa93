#pragma once
// Runs a piece of work in a child process of its own, with a time bound, so that a crash or a
// hang of the work fails a test instead of ending the test program.
#include <functional>
#include <string>

namespace vt::test {

struct ChildEnd {
    bool timedOut = false;  // killed at the time bound
    int signal = 0;         // the signal that ended it, 0 when it exited
    int exitCode = -1;      // when it exited
    std::string result;     // what the work returned
    std::string errors;     // what the child wrote to its standard error
    double seconds = 0;

    bool clean() const { return !timedOut && signal == 0 && exitCode == 0; }
    std::string describe() const;  // for test messages
};

// The work runs in a fork of this process; what it returns (or the text of the exception it
// throws) is sent back. The child is killed after timeoutSeconds.
ChildEnd runInChild(const std::function<std::string()>& work, double timeoutSeconds);

// The same, with several children at a time: the work starts when the child is made, finish()
// waits for its end (its time bound counts from its start). Children are made from one thread.
class Child {
public:
    Child(const std::function<std::string()>& work, double timeoutSeconds);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ChildEnd finish();

private:
    int pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    double timeout_ = 0;
    double started_ = 0;
};

}  // namespace vt::test
