// The bullet of a document or of an item's bullet field: a symbol typeface
// and one character, with fifteen predefined bullets, conversion to and
// from a one-character RTF fragment, drawing, a chooser and a saved form
// that also reads the bullets of older files.
//
// CBulletLegacyConversion maps the bullets of older files (a numbered
// style, or a character of the old bullet typeface) to the predefined ones.
#pragma once
#include <afxwin.h>

struct RECORDFORMAT;

class AFX_EXT_CLASS CBulletStyle {
public:
    enum PREDEFINED {
        PREDEFINED_FIRST = 0,
        PREDEFINED_LAST = 14,
        PREDEFINED_COUNT = 15,
    };

    // Predefined bullet 0.
    CBulletStyle();
    CBulletStyle(const CBulletStyle& other);
    CBulletStyle& operator=(const CBulletStyle& other);
    virtual ~CBulletStyle();
    // The same character in the same typeface, in any letter case.
    BOOL operator==(const CBulletStyle& other) const;

    const CString& GetBulletTypeFace() const { return m_strTypeface; }
    char GetBulletChar() const { return m_chBullet; }

    // A value outside 0-14 changes nothing.
    void SetPredefined(int predefined);
    // A character of the legacy typeface becomes the predefined bullet it
    // stands for; any other typeface is stored as it is.
    void Set(const char* typeface, char character);

    // The RTF of the one bullet character in its typeface, 11 points.
    CString GetBulletAsRTF() const;
    // Takes the bullet from RTF of exactly one character; anything else
    // changes nothing.
    void SetBulletFromRTF(const char* rtf);

    // Draws the character at the position in the height of the device
    // context's current font when bDraw; returns its extent either way.
    CSize DrawBullet(CDC* pDC, CPoint position, BOOL bDraw) const;

    // The symbol chooser; a choice confirmed with OK is stored.  Returns the
    // dialog's result.
    int DoModal();

    // The legacy style at byte 564 of the oldest format's record.
    void ReadVersion1(const RECORDFORMAT* record);

    // A property bag: version 1, style -1, typeface, character.  Loading
    // refuses another version with the generic archive exception and leaves
    // the bullet unchanged.
    virtual void Serialize(CArchive& ar);

    // The predefined bullet's typeface and character.
    static const char* GetPredefinedTypeFace(int predefined);
    static char GetPredefinedChar(int predefined);

protected:
    CString m_strTypeface;
    char m_chBullet;
};

class AFX_EXT_CLASS CBulletLegacyConversion : public CObject {
public:
    CBulletLegacyConversion() = delete;

    // The old bullet typeface, ignoring case.
    static BOOL IsLegacyBulletTypeface(const char* typeface);
    // The style number files of this version store: -1.
    static int GetPostLegacyBulletStyle();
    static BOOL RequiresLegacyTranslation(int style, const char* typeface);
    // By the character for the legacy typeface, else by a legacy style,
    // else predefined 0.
    static int TranslateLegacy(int style, const char* typeface, char character);

protected:
    static BOOL IsLegacyBulletStyle(int style);
    // 'A' + n gives predefined n (n 0-14); anything else 0.
    static int TranslateLegacyBulletsTypeface(char character);
    // n gives predefined n (n 0-14); anything else 0.
    static int TranslateLegacyBulletStyle(int style);
};
