#pragma once

#include <QByteArray>
#include <stdexcept>

namespace kfx {

/// The exception of the model: a message, an optional site code (-1 for none) and a warning flag.
/// what() composes the translated text the user sees.
class Exception : public std::runtime_error {
public:
    explicit Exception(const char* message);
    Exception(const char* message, int code, bool warning = false);
    Exception(const Exception& other);
    Exception& operator=(const Exception& other);
    ~Exception() override;

    /// "Error: ", the code as " 00042: " when there is one, the translated message and the
    /// support sentence. Valid until the next call on this object.
    const char* what() const noexcept override;

    int code() const { return code_; }
    bool isWarning() const { return warning_; }
    /// The message as thrown, untranslated.
    const char* message() const noexcept;

    /// Keeps a small block of memory for the life of the process; called once at start-up.
    static void reserveMemory();

private:
    int code_ = -1;
    bool warning_ = false;
    bool hasMessage_ = true;
    mutable QByteArray description_;
};

} // namespace kfx
