// The records of the contact list: a record of text fields, the contact
// with its 26 fields and display lines, and the list that owns its records
// and keeps one of them selected; and the long-binary column value of the
// database record sets as text.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>
#include <afxdb.h>

class CComboBox;
class CEdit;

class AFX_EXT_CLASS CRecord : public CStringArray {
    DECLARE_SERIAL(CRecord)
public:
    CRecord();
    ~CRecord() override;
    CRecord(const CRecord&) = delete;
    CRecord& operator=(const CRecord& other);

    void MultiSelect(int on) { m_nMultiSelect = on; }
    int IsMultiSelected() const { return m_nMultiSelect; }

    // Empties every field; the number of fields stays.
    void Clear();

    // Every field followed by ","; the mode is not used.
    virtual CString AsString(int mode);

    // The class library's string-array form: a count, then the strings.
    void Serialize(CArchive& ar) override;
    void AssertValid() const override {}
    void Dump(CDumpContext&) const override {}

protected:
    int m_nMultiSelect;
};

class AFX_EXT_CLASS CContact : public CRecord {
    DECLARE_SERIAL(CContact)
public:
    enum FIELD {
        FIELD_TITLE = 0,
        FIELD_FIRST = 1,
        FIELD_LAST = 2,
        FIELD_POSITION = 3,
        FIELD_COMPANY = 4,
        FIELD_ADDR1 = 5,
        FIELD_ADDR2 = 6,
        FIELD_ADDR3 = 7,
        FIELD_UNUSED = 8,
        FIELD_PHONE = 9,
        FIELD_FAX = 10,
        FIELD_OTHER = 11,
        FIELD_NOTES = 12,
        FIELD_FOUNDED = 13,
        FIELD_SALES = 14,
        FIELD_EMPLOYEES = 15,
        FIELD_PLANTS = 16,
        FIELD_STOCK = 17,
        FIELD_PERSONNEL = 18,
        FIELD_HISTORY = 19,
        FIELD_PRODUCTS = 20,
        FIELD_PRIMARY = 21,
        FIELD_COMPETITION = 22,
        FIELD_ADVANTAGE = 23,
        FIELD_REQUIREMENTS = 24,
        FIELD_MATCH = 25,
        FIELD_COUNT = 26,
    };

    CContact();
    ~CContact() override;
    CContact& operator=(const CContact& other);

    // Mode 1: the contact list's line (company, last and first, phone,
    // tab-separated); any other mode: the addressee's name line.
    CString AsString(int mode) override;

    // The record's form; the loaded contact always has 26 fields.
    void Serialize(CArchive& ar) override;

    // Fills the box with a letter's salutations built from the three edits.
    static void LoadGreetingsComboBox(CComboBox* box, CEdit* title, CEdit* first, CEdit* last);
};

// Owns its records: removing one from the list hands it to the caller.
class AFX_EXT_CLASS CRecordList : public CObList {
public:
    CRecordList();
    ~CRecordList() override;
    CRecordList(const CRecordList&) = delete;
    CRecordList& operator=(const CRecordList&) = delete;

    // A record that is not in the list is refused (0) and the selection
    // stays; null clears the selection.
    int SingleSelect(CRecord* record);
    // The selection while it is still an element of the list, else null.
    CRecord* GetSingleSelected() const;

    // Deletes every record and clears the selection.
    void DeleteAll();

    // A property bag (version 1), the record count, then each record as a
    // class-library object.  Loading replaces the list's records.
    void Serialize(CArchive& ar) override;
    void AssertValid() const override {}
    void Dump(CDumpContext&) const override {}

protected:
    CRecord* m_pSingleSelected;
};

// A long-binary database column read and written as text.
class AFX_EXT_CLASS CLongBinary2 : public CLongBinary {
public:
    CLongBinary2();
    ~CLongBinary2() override;

    // The data as text up to its first zero byte (or its end); empty when
    // there is no data.
    void CopyToString(CString* out) const;
    // Replaces the data by the characters of the text, without terminator.
    void CopyFromString(const char* text);
};
