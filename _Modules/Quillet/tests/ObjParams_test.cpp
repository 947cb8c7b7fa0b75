// Object parameters: the name list and its text form, the parameter walker
// over the selection's objects, the exported entry points, inserting an
// object from a description, the object at the caret and an object's place.
#include "formats/ExtObj.h"
#include "formats/ObjParams.h"
#include "formats/ObjRegistry.h"
#include "layout/Chunks.h"
#include "model/Notify.h"
#include "tests/RtfTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The parameter interface carries byte text inside a BSTR, so the length is counted in bytes and
// nothing is widened.
BSTR ParamTestBstr(const std::string& text) {
    return SysAllocStringByteLen(text.c_str(), static_cast<UINT>(text.size()));
}
// A null BSTR reads as "<null>", so a test expecting "" also proves that a real, empty string was
// returned.
std::string ParamTestText(BSTR text) {
    return text ? std::string(reinterpret_cast<const char*>(text), SysStringByteLen(text)) : "<null>";
}

// An object of a kind with named text parameters; "Width" sets its width.
// It refuses to read the names in `unreadable`, and aborts every walk when
// `abortAll` is set.
struct ParamObject : EXTOBJ {
    // Counts the objects in existence; the fixture expects 0 after its teardown, which catches an
    // object that was leaked.
    static int live;
    std::string kindName;
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::vector<std::string> unreadable;
    bool abortAll = false;
    int width = 20, height = 10;
    // Counts accepted writes, including those that store the value already there.
    int sets = 0;
    std::string name;

    // The values are sized from the names member, which works because names is declared, and so
    // initialised, before values.
    ParamObject(const std::string& kindOf, std::vector<std::string> paramNames)
        : kindName(kindOf), names(std::move(paramNames)), values(names.size()) {
        ++live;
        name = kindName + " object";
    }
    ~ParamObject() override { --live; }
    // A null or empty filter addresses every kind; otherwise the kind has to match exactly,
    // including case.
    bool Addressed(const char* filter) const { return !filter || !filter[0] || kindName == filter; }
    void GetRect(RECT* out) override { *out = RECT{0, 0, width, height}; }
    const char* GetName() override { return name.c_str(); }
    // Returns 0 with a new string, or -1 when the kind is not addressed or the index is out of
    // range. kParamAbort is different: it ends the whole walk, not just the questions to this
    // object.
    int GetParamName(const char* filter, int index, BSTR* out) override {
        if (abortAll) return kParamAbort;
        if (!Addressed(filter) || index < 0 || index >= static_cast<int>(names.size())) return -1;
        *out = ParamTestBstr(names[static_cast<size_t>(index)]);
        return 0;
    }
    int GetParamType(const char* filter, const char* paramName, QLT_PARAMTYPE* type) override {
        if (abortAll) return kParamAbort;
        if (!Addressed(filter) || !paramName) return -1;
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] != paramName) continue;
            // The index reported here is the position that GetParam and SetParam expect, so the
            // three must go on using the same order of names.
            type->valueKind = kParamText;
            type->index = static_cast<int32_t>(i);
            // The previous text is released before it is replaced, so the record must come in with
            // a null or a valid string, never an uninitialised pointer.
            SysFreeString(type->info);
            type->info = ParamTestBstr(kindName + " hint");
            return 0;
        }
        return -1;
    }
    int GetParam(const char* filter, int index, BSTR* out, int) override {
        if (!Addressed(filter) || index < 0 || index >= static_cast<int>(names.size())) return -1;
        // A refused name looks like a missing one to the walker, which then tries the next object.
        for (auto& refused : unreadable)
            if (refused == names[static_cast<size_t>(index)]) return -1;
        *out = ParamTestBstr(values[static_cast<size_t>(index)]);
        return 0;
    }
    int SetParam(const char* filter, int index, const char* value, int) override {
        if (!Addressed(filter) || index < 0 || index >= static_cast<int>(names.size())) return -1;
        ++sets;
        values[static_cast<size_t>(index)] = value;
        // The new width shows up in GetRect, and that is how a write becomes visible as a change
        // of size.
        if (names[static_cast<size_t>(index)] == "Width") width = std::atoi(value);
        return 0;
    }
};
int ParamObject::live = 0;

class ObjParamsTest : public RtfLaidOutTest {
protected:
    // Registers the control as live and lets the fake host answer with its number, so that the
    // exported entry points, which take only a host pointer, can find it.
    void SetUp() override {
        RtfLaidOutTest::SetUp();
        AddLiveControl(control_);
        host_.SetI4(u"QltStruct", ControlStructValue(control_));
        ParamObject::live = 0;
    }
    // The base teardown has to run before the count is checked, because placed objects are
    // released with the document and not by the tests.
    void TearDown() override {
        RemoveLiveControl(control_);
        RtfLaidOutTest::TearDown();
        EXPECT_EQ(ParamObject::live, 0);
    }
    // Puts the object into the text at (p, c), bound to the character
    // inserted there, and lays the paragraph out again.
    template <class T>
    T* Place(T* object, int32_t p, int32_t c) {
        // An empty selection makes this a pure insertion. The object takes up one character, so
        // text and objects behind it in the paragraph move on by one.
        Select(p, c, p, c);
        ctx_->InsertString("\r", 15, 0, object, 0);
        EXPECT_EQ(EnsureParLayout(doc_, ParAt(doc_, p)), 1);
        return object;
    }
    // The last name begins with a blank, which marks it as internal: it is left out of name lists
    // and cannot be asked for.
    static ParamObject* Picture() {
        return new ParamObject("Picture", {"Frame Type", "Width", "Height", " internal"});
    }
    std::string Names(const char* filter) {
        BSTR out = nullptr;
        EXPECT_EQ(QLT_GETOBJ_NAMES(&host_, filter, &out), 0);
        std::string text = ParamTestText(out);
        SysFreeString(out);
        return text;
    }
    // The call succeeds even when no object has the parameter; the text is then empty, not null.
    std::string Get(const char* filter, const char* name) {
        BSTR out = nullptr;
        EXPECT_EQ(QLT_GETOBJ_PARAM(&host_, filter, name, &out), 0);
        std::string text = ParamTestText(out);
        SysFreeString(out);
        return text;
    }

    FakeDispatch host_;
};

TEST(ParmListTest, AddsEachNameOnceAndWritesTheLengthPrefixedText) {
    PARMLIST list;
    char* empty = list.ToText();
    EXPECT_STREQ(empty, "");
    std::free(empty);
    // A result of 0 means the list has taken over the heap string, hence strdup for each name.
    for (const char* choice : {"None", "Single", "Shadow", "Upp", "Down"}) EXPECT_EQ(list.Add(strdup(choice)), 0);
    char* dup = strdup("SINGLE");
    // Names are compared without regard to case, so "SINGLE" repeats "Single". On a result of 1
    // the string stays with the caller.
    EXPECT_EQ(list.Add(dup), 1);  // the caller keeps it
    std::free(dup);
    EXPECT_EQ(list.count, 5);
    char* text = list.ToText();
    // The three digits count the name together with its equals sign: "None" has 4 characters and
    // is written as 005, "Shadow" has 6 and gets 007.
    EXPECT_STREQ(text, "005=None007=Single007=Shadow004=Upp005=Down");
    std::free(text);
}

TEST_F(ObjParamsTest, NamesOfTheSelectedObjectsAreListedOncePerKind) {
    BuildLaidOut("{\\rtf1 one two\\par three four\\par five}");
    Place(Picture(), 0, 3);
    ParamObject* second = Place(Picture(), 1, 0);
    second->names = {"Height", "Extra"};  // a later picture adds nothing
    Place(Picture(), 2, 4);
    // Inserted at the start of the paragraph, the chart comes before the picture placed there
    // earlier and moves it from offset 4 to 5.
    ParamObject* chart = Place(new ParamObject("Chart", {"Series", std::string(100, 'x'), "Colour"}), 2, 0);
    // Offset 10 lies beyond the six characters of the last paragraph, so the selection takes in
    // both of its objects.
    Select(0, 0, 2, 10);
    EXPECT_EQ(Names("Picture"), "011=Frame Type006=Width007=Height");
    // Every kind: the chart's names too, without the one too long.
    EXPECT_EQ(Names(""), "011=Frame Type006=Width007=Height007=Series007=Colour");
    EXPECT_EQ(Names(nullptr), Names(""));
    // A selection that ends before the last paragraph's objects.
    Select(1, 0, 2, 0);
    // Now the second picture is the first of its kind in the selection, so its own names are
    // listed, including the one that was ignored before.
    EXPECT_EQ(Names(nullptr), "007=Height006=Extra");
    // An object that aborts ends the list where it stands.
    Select(0, 0, 2, 10);
    chart->abortAll = true;
    EXPECT_EQ(Names(nullptr), "011=Frame Type006=Width007=Height");
    BSTR out = nullptr;
    FakeDispatch stranger;
    // A host without the control's number fails with 1 and leaves the output untouched.
    EXPECT_EQ(QLT_GETOBJ_NAMES(&stranger, nullptr, &out), 1);
    EXPECT_EQ(out, nullptr);
}

TEST_F(ObjParamsTest, ReadingTakesTheFirstObjectThatGivesTheValue) {
    BuildLaidOut("{\\rtf1 ab\\par cd}");
    ParamObject* first = Place(Picture(), 0, 1);
    ParamObject* second = Place(Picture(), 1, 1);
    first->values = {"Single", "40", "20", ""};
    second->values = {"Shadow", "50", "25", ""};
    first->unreadable = {"Frame Type"};
    Select(0, 0, 1, 3);
    // The first picture refuses to read this name, so the value comes from the second; for the
    // width the first one answers and the walk gives its 40.
    EXPECT_EQ(Get("Picture", "Frame Type"), "Shadow");
    EXPECT_EQ(Get(nullptr, "Width"), "40");
    EXPECT_EQ(Get("Chart", "Width"), "");
    EXPECT_EQ(Get("Picture", "Unknown"), "");
    // Names the host may not ask for.
    BSTR out = nullptr;
    // A null name, an empty name and a name with a leading blank fail with 1, whereas a
    // well-formed but unknown name succeeds with an empty text.
    for (const char* bad : {static_cast<const char*>(nullptr), "", " Width"}) {
        EXPECT_EQ(QLT_GETOBJ_PARAM(&host_, nullptr, bad, &out), 1);
        EXPECT_EQ(QLT_SETOBJ_PARAM(&host_, nullptr, bad, "1"), 1);
    }
    EXPECT_EQ(out, nullptr);
    // With the caret right before an object and nothing selected, that
    // object is addressed; with the caret right after it, none is.
    Select(1, 1, 1, 1);
    EXPECT_EQ(Get(nullptr, "Width"), "50");
    Select(1, 2, 1, 2);
    EXPECT_EQ(Get(nullptr, "Width"), "");
}

TEST_F(ObjParamsTest, WritingSetsEveryObjectAndRelaysOutWhereTheSizeChanged) {
    BuildLaidOut("{\\rtf1 ab\\par cd\\par ef}");
    ParamObject* first = Place(Picture(), 0, 1);
    ParamObject* second = Place(Picture(), 1, 1);
    ParamObject* outside = Place(Picture(), 2, 1);
    Select(0, 0, 1, 3);
    // The walk is run directly here because the exported entry does not hand back the modified and
    // redraw marks.
    PARAMWORD3 word;
    word.operation = kParamOpWrite;
    word.kindFilter = "Picture";
    word.paramName = "Width";
    word.value = "35";
    EXPECT_EQ(RunParamWalk(ctx_, &word), 0);
    EXPECT_EQ(first->width, 35);
    EXPECT_EQ(second->width, 35);
    EXPECT_EQ(outside->width, 20);
    EXPECT_EQ(word.modified, 1);
    // The width went from 20 to 35, so the object's rectangle changed. Only then does the
    // paragraph lose its valid chunks and need a new layout.
    EXPECT_EQ(word.redraw, 1);
    EXPECT_EQ(ParAt(doc_, 0)->layoutFlags & kParChunksValid, 0);
    EXPECT_EQ(ParAt(doc_, 1)->layoutFlags & kParChunksValid, 0);
    // The third paragraph lies outside the selection and keeps its layout.
    EXPECT_NE(ParAt(doc_, 2)->layoutFlags & kParChunksValid, 0);

    // The same width again: set, but nothing to lay out or repaint.
    for (int32_t p = 0; p < 2; ++p) ASSERT_EQ(EnsureParLayout(doc_, ParAt(doc_, p)), 1);
    PARAMWORD3 again;
    again.operation = kParamOpWrite;
    again.paramName = "Width";
    again.value = "35";
    RunParamWalk(ctx_, &again);
    // The two marks are independent: modified says that an object accepted a value, redraw that a
    // size changed.
    EXPECT_EQ(again.modified, 1);
    EXPECT_EQ(again.redraw, 0);
    EXPECT_NE(ParAt(doc_, 0)->layoutFlags & kParChunksValid, 0);
    // One write from each walk: the second was carried out although the value was the same.
    EXPECT_EQ(first->sets, 2);

    // The exported entry, with a null value written as empty.
    EXPECT_EQ(QLT_SETOBJ_PARAM(&host_, nullptr, "Frame Type", nullptr), 0);
    EXPECT_EQ(first->values[0], "");
    EXPECT_EQ(QLT_SETOBJ_PARAM(&host_, nullptr, "Frame Type", "Down"), 0);
    EXPECT_EQ(second->values[0], "Down");
    EXPECT_EQ(outside->values[0], "");
}

TEST_F(ObjParamsTest, TheTypeRecordComesFromTheFirstObjectThatKnowsTheName) {
    BuildLaidOut("{\\rtf1 ab\\par cd}");
    Place(new ParamObject("Chart", {"Series"}), 0, 1);
    Place(Picture(), 1, 1);
    Select(0, 0, 1, 3);
    // The text pointer starts as null because the object frees whatever it finds there.
    QLT_PARAMTYPE type{0, -1, nullptr};
    EXPECT_EQ(QLT_GETOBJ_PARAMTYPE(&host_, nullptr, "Height", &type), 0);
    EXPECT_EQ(type.valueKind, kParamText);
    // The chart comes first but does not know the name, so the picture answers; "Height" is the
    // third of its names and has index 2.
    EXPECT_EQ(type.index, 2);
    EXPECT_EQ(ParamTestText(type.info), "Picture hint");
    EXPECT_EQ(QLT_GETOBJ_PARAMTYPE(&host_, nullptr, " Height", &type), 1);
    // A null record is accepted and still counts as success, unlike a forbidden name.
    EXPECT_EQ(QLT_GETOBJ_PARAMTYPE(&host_, nullptr, "Height", nullptr), 0);

    QLT_PARAMTYPE copy{0, 0, ParamTestBstr("old")};
    EXPECT_EQ(COPY_QLT_PARAMTYPE(&type, &copy), 0);
    EXPECT_EQ(copy.valueKind, kParamText);
    EXPECT_EQ(copy.index, 2);
    EXPECT_EQ(ParamTestText(copy.info), "Picture hint");
    // The copy has a string of its own, so both records have to be released separately.
    EXPECT_NE(copy.info, type.info);
    EXPECT_EQ(COPY_QLT_PARAMTYPE(nullptr, &copy), 1);
    SysFreeString(copy.info);
    SysFreeString(type.info);
}

TEST_F(ObjParamsTest, HiddenGroupsInTheSelectionAreFound) {
    BuildLaidOut("{\\rtf1 ab\\par cd}");
    Place(Picture(), 0, 1);
    Select(0, 0, 1, 2);
    // An ordinary picture does not count as a hidden group. The answer is 0 or -1, so callers
    // should not compare it with 1.
    EXPECT_EQ(SelectionHasHiddenGroup(control_), 0);
    Place(new LISTELEMENT(), 1, 1);
    Select(0, 0, 1, 3);
    EXPECT_EQ(SelectionHasHiddenGroup(control_), -1);
    // The selection ends right before the list element at offset 1, and an object at the end
    // position is not part of it.
    Select(0, 0, 1, 1);
    EXPECT_EQ(SelectionHasHiddenGroup(control_), 0);
}

TEST_F(ObjParamsTest, TheObjectAtTheCaretAndAnObjectsPlace) {
    BuildLaidOut("{\\rtf1 abc\\par def}");
    ParamObject* object = Place(Picture(), 1, 2);
    {
        TEXTCTX ctx(control_);
        // The caret stands right before the object at offset 2. One position earlier, in the next
        // block, it faces a plain character and no object is found.
        ctx.UpdateCursorState(1, 2, 0);
    }
    EXPECT_EQ(QLT_GETEXTOBJPTR(&host_), object);
    {
        TEXTCTX ctx(control_);
        ctx.UpdateCursorState(1, 1, 0);
    }
    EXPECT_EQ(QLT_GETEXTOBJPTR(&host_), nullptr);
    int32_t par = -1, offset = -1;
    EXPECT_EQ(GETOBJ_LOCATION(&host_, object, &par, &offset), 0);
    EXPECT_EQ(par, 1);
    EXPECT_EQ(offset, 2);
    // This object was never put into the text, so it has no place to report. It is destroyed when
    // the test body ends, before the live count is checked.
    ParamObject stranger("Picture", {});
    EXPECT_EQ(GETOBJ_LOCATION(&host_, &stranger, &par, &offset), 1);
    FakeDispatch unknown;
    EXPECT_EQ(GETOBJ_LOCATION(&unknown, object, &par, &offset), 1);
    EXPECT_EQ(QLT_GETEXTOBJPTR(&unknown), nullptr);
}

// ---- inserting an object from a description

// Inserts itself at the cursor the way the control's insert-object message
// does, unless its description says "refuse".
struct InsertingObject : ParamObject {
    InsertingObject() : ParamObject("Picture", {}) {}
    // Returns 1 once the object is in the text and 0 when it refuses. After a refusal the object
    // is not held by any text, and the inserting code has to dispose of it.
    int Insert(const char* description) override {
        if (std::strcmp(description, "refuse") == 0) return 0;
        TEXTCTX ctx(g_insertControl);
        ctx.InsertString("\r", 15, 0, this, 0);
        return 1;
    }
    // The creator is given only a window and a description, so the control to insert into is
    // passed through this static, which must be set before anything is inserted.
    static CQLT32Ctrl* g_insertControl;
};
CQLT32Ctrl* InsertingObject::g_insertControl = nullptr;

EXTOBJ* WINAPI NewInsertingObject(HWND, const char* description, int) {
    // No object at all, as opposed to "refuse", where an object is made and then declines to
    // insert itself.
    if (std::strcmp(description, "none") == 0) return nullptr;
    return new InsertingObject();
}

TEST_F(ObjParamsTest, InsertingFromADescriptionIsOneUndoStep) {
    BuildLaidOut("{\\rtf1 abc}");
    // The registry is shared by the whole process, so it is saved here, replaced by one holding
    // only the test's creator, and put back at the end.
    const OBJREGISTRY saved = g_objRegistry;
    g_objRegistry = {};
    g_objRegistry.current.newObject = NewInsertingObject;
    // Objects are created only while this is set.
    g_objRegistry.objectsEnabled = -1;
    InsertingObject::g_insertControl = control_;
    doc_->undo.Enable(1);
    // The selected "b" is replaced by the object's character: the text still has three characters,
    // with "a" and "c" on either side.
    Select(0, 1, 0, 2);
    EXPECT_EQ(InsertPictureFile(ctx_, "qltpic:a.bmp"), 0);
    ASSERT_EQ(Text(0).size(), 3u);
    EXPECT_EQ(Text(0)[0], 'a');
    EXPECT_EQ(Text(0)[2], 'c');
    EXPECT_EQ(ParamObject::live, 1);
    ASSERT_TRUE(doc_->undo.CanUndo());

    for (const char* refused : {"refuse", "none"}) EXPECT_EQ(InsertPictureFile(ctx_, refused), 1) << refused;
    EXPECT_EQ(InsertPictureFile(ctx_, nullptr), 1);
    EXPECT_EQ(ParamObject::live, 1);  // the refused object went
    // Neither the two refused descriptions nor the null one may alter the text.
    EXPECT_EQ(Text(0).size(), 3u);
    g_objRegistry = saved;
}

}  // namespace
