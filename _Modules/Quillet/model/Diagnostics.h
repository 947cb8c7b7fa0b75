// The engine's diagnostic trace.  Engine code composes a text for unusual
// conditions (a null device context handed to SetMap, an unconstructed array
// destructed); the trace shows nothing and keeps nothing.  A test may install
// an observer to see what was traced.
#pragma once

using DiagnosticObserver = void (*)(const char* text);

void DiagnosticTrace(const char* text);
// Installs an observer (null removes it); returns the previous one.
DiagnosticObserver SetDiagnosticObserver(DiagnosticObserver observer);
