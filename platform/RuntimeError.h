#pragma once
// A run-time failure raised by a control or service, carrying an error number that says what
// failed. A handler that traps it goes back to the wizard's first question (GenericError).
#include <stdexcept>
#include <string>

namespace vt {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

// Error numbers used by our own layers.
enum ErrorNumber : int {
    kErrInvalidProcedureCall = 5,
    kErrFileNotFound = 53,
    kErrPermissionDenied = 70,
    kErrPathNotFound = 76,
    kErrInvalidPropertyValue = 380,
    kErrCancel = 32755,  // a dialog cancelled while CancelError is set
};

}  // namespace vt
