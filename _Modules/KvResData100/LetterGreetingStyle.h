// How a letter's greeting addresses the recipient (one of the patterns of
// the greeting list) and the character format of the greeting.  A letter
// keeps it in an RTF field as RTF whose text is the pattern's number.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

#include <KvCharFormat2.h>

class AFX_EXT_CLASS CLetterGreetingStyle : public CObject {
public:
    // The patterns' places in the greeting list.
    enum GREETING_STYLE : int {
        GREETING_TITLE_LAST = 0,
        GREETING_TITLE_FIRST_LAST = 1,
        GREETING_FIRST = 2,
        GREETING_POSITION = 3,
        GREETING_COUNT = 4,
    };

    // Style 0 in Arial, 11 points.
    CLetterGreetingStyle();
    CLetterGreetingStyle(const CLetterGreetingStyle& other);
    CLetterGreetingStyle& operator=(const CLetterGreetingStyle& other);
    ~CLetterGreetingStyle() override;

    // Back to style 0 in Arial, 11 points.
    void Clear();

    void SetGreetingStyle(GREETING_STYLE style) { m_style = style; }
    GREETING_STYLE GetGreetingStyle() const { return m_style; }
    void SetCharFormat(const CKvCharFormat2& cf) { m_cf = cf; }
    CKvCharFormat2 GetCharFormat() const { return m_cf; }

    // The patterns of the greeting list, in order.
    static void GetStyleDepictions(CStringArray* depictions);

    // The style's number as text in the style's format, as RTF.
    CString GetAsRTF() const;
    // The format of the first character and the number the text holds; an
    // empty text, a text without a number or a number that names no
    // pattern gives style 0.
    void SetFromRTF(const char* rtf);

protected:
    GREETING_STYLE m_style;
    CKvCharFormat2 m_cf;
};
