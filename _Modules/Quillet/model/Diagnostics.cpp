/*
 * Hands trace texts straight to the observer held in g_diagnosticObserver, if any.
 */
#include "model/Diagnostics.h"

#include "shell/EngineState.h"

void DiagnosticTrace(const char* text) {
    // Null text is dropped, so observers needn't check.
    if (g_diagnosticObserver && text) g_diagnosticObserver(text);
}

DiagnosticObserver SetDiagnosticObserver(DiagnosticObserver observer) {
    DiagnosticObserver previous = g_diagnosticObserver;
    g_diagnosticObserver = observer;
    return previous;
}
