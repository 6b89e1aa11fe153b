/*
 * Routes reports of broken invariants to one replaceable, process-wide handler, which a recorder
 * swaps for its own while it lives.
 */
#include "Platform/Host/Base/Alert.h"

#include <iostream>
#include <utility>

namespace Zo {
namespace {

AlertHandler& currentHandler() {
    // Built on first use, so a report during static initialisation already finds a handler.
    static AlertHandler handler = [](const Alert& alert) {
        std::cerr << "internal error: " << alert.expression << " in " << alert.function << " (" << alert.file << ':'
                  << alert.line << ")\n";
    };
    return handler;
}

} // namespace

void bugAlertInternal(std::string_view expression, std::string_view function, SourceLocation where) {
    currentHandler()({std::string(expression), std::string(function), where.file, where.line});
}

AlertHandler setAlertHandler(AlertHandler handler) {
    return std::exchange(currentHandler(), std::move(handler));
}

AlertRecorder::AlertRecorder()
    : m_previous(setAlertHandler([this](const Alert& alert) { m_alerts.push_back(alert); })) {}

AlertRecorder::~AlertRecorder() {
    // Nested recorders must end in reverse order, or an outdated handler is restored.
    setAlertHandler(std::move(m_previous));
}

} // namespace Zo
