// Tri-state values: a value together with a flag that says whether it is
// defined.  An undefined attribute means "leave unchanged" when a format is
// applied and "mixed" when a format is read back from a selection whose
// parts disagree.  While undefined the value is the kind's default D.
#pragma once
#include <afxwin.h>

template <class T, T D>
class CTriState : public CObject {
public:
    CTriState() : value(D), defined(FALSE) {}
    CTriState(T v) : value(v), defined(TRUE) {}
    CTriState(const CTriState& other) : CObject(), value(other.value), defined(other.defined) {}
    CTriState& operator=(const CTriState& other) {
        if (this != &other) {
            value = other.value;
            defined = other.defined;
        }
        return *this;
    }

    void SetValue(T v) {
        value = v;
        defined = TRUE;
    }
    void SetUndefined() {
        defined = FALSE;
        value = D;
    }
    BOOL IsDefined() const { return defined; }
    T GetValue() const { return defined ? value : D; }

    // Equal only when this value is defined; an undefined right operand
    // takes part with its default, so a defined default equals it.
    BOOL operator==(const CTriState& other) const { return defined && GetValue() == other.GetValue(); }
    BOOL operator!=(const CTriState& other) const { return !(*this == other); }

protected:
    T value;
    BOOL defined;
};

class CTriStateInt : public CTriState<int, 0> {
    DECLARE_DYNAMIC(CTriStateInt)
public:
    CTriStateInt() = default;
    CTriStateInt(int v) : CTriState<int, 0>(v) {}
    // The format (printf style) applied to the value when defined, else
    // the text for an undefined value.
    virtual CString GetDisplayText(LPCSTR format, LPCSTR undefinedText) const;
};

class CTriStateBOOL : public CTriState<int, 0> {
    DECLARE_DYNAMIC(CTriStateBOOL)
public:
    CTriStateBOOL() = default;
    CTriStateBOOL(int v) : CTriState<int, 0>(v) {}
    // Reads the state of a check box (see ReadFromButton).
    explicit CTriStateBOOL(CWnd* button);

    virtual CString GetDisplayText(LPCSTR trueText, LPCSTR falseText, LPCSTR undefinedText) const;

    // Checked gives a defined 1, indeterminate an undefined value, any other
    // state a defined 0.
    void ReadFromButton(CWnd* button);
    // Indeterminate while undefined, else checked for non-zero values;
    // returns what BM_SETCHECK returns.
    LRESULT ApplyToButton(CWnd* button) const;
};

class CTriStateCOLORREF : public CTriState<unsigned long, 0> {
    DECLARE_DYNAMIC(CTriStateCOLORREF)
public:
    CTriStateCOLORREF() = default;
    CTriStateCOLORREF(unsigned long v) : CTriState<unsigned long, 0>(v) {}
    // The format applied to red, green and blue (three ints) when defined,
    // else the text for an undefined value.
    virtual CString GetDisplayText(LPCSTR format, LPCSTR undefinedText) const;
};

// A text with a defined flag; empty while undefined.
class CTriStateString : public CObject {
public:
    CTriStateString() : defined(FALSE) {}
    CTriStateString(const CString& text) : value(text), defined(TRUE) {}
    CTriStateString(const CTriStateString& other) : CObject(), value(other.value), defined(other.defined) {}
    CTriStateString& operator=(const CTriStateString& other) {
        if (this != &other) {
            value = other.value;
            defined = other.defined;
        }
        return *this;
    }
    CTriStateString& operator=(const CString& text) {
        value = text;
        defined = TRUE;
        return *this;
    }

    BOOL IsDefined() const { return defined; }
    CString GetString() const { return defined ? value : CString(); }
    const CString* GetValueOrNull() const { return defined ? &value : nullptr; }

    // Case-sensitive, and never equal while this value is undefined; an
    // undefined right operand reads as the empty string.
    BOOL operator==(const CTriStateString& other) const { return defined && GetString() == other.GetString(); }
    BOOL operator!=(const CTriStateString& other) const { return !(*this == other); }

    virtual CString GetDisplayText(LPCSTR undefinedText) const;

protected:
    CString value;
    BOOL defined;
};
