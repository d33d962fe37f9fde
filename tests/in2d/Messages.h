#pragma once

#include "ult/DiagnosticMessages.h"

#include <QString>
#include <vector>

namespace in2dtest {

/// One pre-solve message, as the tests read it.
struct Message {
    QString text;
    int level = 0;
};
using Messages = std::vector<Message>;

/// The messages of the list in order.
inline Messages listed(const DiagnosticMessages& messages) {
    Messages out;
    for (int i = 0; i < messages.size(); ++i) {
        const DiagnosticMessages::Message m = messages.message(i);
        out.push_back({m.text(), m.level()});
    }
    return out;
}

} // namespace in2dtest
