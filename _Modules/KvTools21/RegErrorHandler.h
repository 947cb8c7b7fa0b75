// The error text of the regular-expression engine's classes: set from a
// text or from one of the engine's error numbers, read back as text.
#pragma once
#include <afx.h>

class AFX_EXT_CLASS CRegErrorHandler {
public:
    // Sets the error text.
    void regerror(const char* text);
    // Sets the text of an error number (FindErr).
    void regerror(int number);
    void ClearErrorString() { m_strError.Empty(); }
    const CString& GetErrorString() const { return m_strError; }
    // The text of an error number; "Unknown error" for a number the engine
    // does not define.
    static const char* FindErr(int number);

private:
    CString m_strError;
};
