/*
 * Carries an error message and composes the text shown for it when what() is called, not when it
 * is thrown, so the translation installed at that moment applies. The composed text lives in
 * description_, which the next what() call replaces.
 */
#include "kfxcore/Exception.h"

#include <QCoreApplication>
#include <QString>

namespace kfx {

namespace {
char* reserve = nullptr;
QString tr(const char* text) { return QCoreApplication::translate("QObject", text); }
} // namespace

Exception::Exception(const char* message)
    : std::runtime_error(message ? message : ""), hasMessage_(message != nullptr) {}

Exception::Exception(const char* message, int code, bool warning)
    : std::runtime_error(message ? message : ""), code_(code), warning_(warning),
      hasMessage_(message != nullptr) {}

Exception::Exception(const Exception& other) = default;
Exception& Exception::operator=(const Exception& other) = default;
Exception::~Exception() = default;

const char* Exception::message() const noexcept { return std::runtime_error::what(); }

const char* Exception::what() const noexcept {
    try {
        QString text = tr("Error: ");
        if (code_ != -1)
            text += QString(" %1: ").arg(code_, 5, 10, QChar('0'));
        text += hasMessage_ ? tr(message()) : tr("Unknown exception");
        const QString support = tr("Please contact Corvane support for assistance.");
        if (!text.contains(support, Qt::CaseSensitive))
            text += QString("\n\n %1").arg(support);
        description_ = text.toLatin1();
        return description_.constData();
    } catch (...) {
        // Composing can itself throw, for instance when memory runs out. An exception leaving this
        // noexcept function would end the program, so the stored message is returned as it is.
        return message();
    }
}

void Exception::reserveMemory() {
    if (!reserve)
        reserve = new char[10000];
}

} // namespace kfx
