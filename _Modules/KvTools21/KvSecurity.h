// The scrambler of the program's stored texts: the job phrases and the
// auditor's messages are kept unreadable in the data tables that ship with
// the program.  A text keeps its length and every non-letter byte; each
// character moves to a new position and each ASCII letter is shifted within
// its case by the installation's 27-letter key.  A light obfuscation of the
// program's own data, not a cipher.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CKvSecurity {
public:
    CKvSecurity() = delete;

    static CString EncryptString(const CString& text);
    static CString DecryptString(const CString& text);

protected:
    // One pass: characters read from the middle outward, alternately to the
    // right and to the left, each letter shifted by the key.
    static CString ShuffleString(const CString& text);
    static CString UnShuffleString(const CString& text);

    static char EncodeChar(char c, char k);
    static char DecodeChar(char c, char k);

    static int _isupper(int c);
    static int _islower(int c);
    static int _isalpha(int c);
};
