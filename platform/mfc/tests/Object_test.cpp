// Run-time classes: derivation, dynamic creation, lookup by name across
// modules and registration for the lifetime of a module.
#include <afx.h>

#include <cstring>
#include <gtest/gtest.h>

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    int m_radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape {
    DECLARE_SERIAL(CSquare)
public:
    int m_side = 0;
};
IMPLEMENT_SERIAL(CSquare, CShape, 3)

class CPlain : public CObject {};

TEST(RuntimeClassTest, DerivationAndKindOf) {
    CCircle circle;
    CSquare square;
    struct Case {
        const CObject* object;
        CRuntimeClass* cls;
        bool kindOf;
    } cases[] = {
        {&circle, RUNTIME_CLASS(CCircle), true},
        {&circle, RUNTIME_CLASS(CShape), true},
        {&circle, RUNTIME_CLASS(CObject), true},
        {&circle, RUNTIME_CLASS(CSquare), false},
        {&square, RUNTIME_CLASS(CShape), true},
        {&square, RUNTIME_CLASS(CCircle), false},
        {&square, RUNTIME_CLASS(CException), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.object->IsKindOf(c.cls) != FALSE, c.kindOf)
            << c.object->GetRuntimeClass()->m_lpszClassName << " of " << c.cls->m_lpszClassName;
    EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CCircle)));
    EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(nullptr));
    // A class without the macros reports its nearest declared base.
    CPlain plain;
    EXPECT_EQ(plain.GetRuntimeClass(), RUNTIME_CLASS(CObject));
}

TEST(RuntimeClassTest, DescribesTheClass) {
    CRuntimeClass* cls = RUNTIME_CLASS(CSquare);
    EXPECT_STREQ(cls->m_lpszClassName, "CSquare");
    EXPECT_EQ(cls->m_nObjectSize, static_cast<int>(sizeof(CSquare)));
    EXPECT_EQ(cls->m_wSchema, 3u);
    EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CShape));
    EXPECT_EQ(RUNTIME_CLASS(CShape)->m_wSchema, 0xFFFFu);
    EXPECT_TRUE(CSquare().IsSerializable());
    EXPECT_FALSE(CCircle().IsSerializable());
}

TEST(RuntimeClassTest, CreateObject) {
    CObject* created = RUNTIME_CLASS(CCircle)->CreateObject();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(static_cast<CCircle*>(created)->m_radius, 7);
    delete created;
    // DYNAMIC alone gives no creation.
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);

    CObject* byName = CRuntimeClass::CreateObject("CSquare");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetRuntimeClass(), RUNTIME_CLASS(CSquare));
    delete byName;
    EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
    delete CRuntimeClass::CreateObject(u"CCircle");
}

TEST(RuntimeClassTest, FromNameFindsClassesOfEveryModule) {
    EXPECT_EQ(CRuntimeClass::FromName("CCircle"), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(CRuntimeClass::FromName(u"CSquare"), RUNTIME_CLASS(CSquare));
    // Classes of the class library's own module.
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    EXPECT_EQ(CRuntimeClass::FromName("CFileException"), RUNTIME_CLASS(CFileException));
    EXPECT_EQ(CRuntimeClass::FromName("ccircle"), nullptr);  // names are case-sensitive
    EXPECT_EQ(CRuntimeClass::FromName(static_cast<LPCSTR>(nullptr)), nullptr);
}

TEST(RuntimeClassTest, ClassLeavesTheListWithItsRegistration) {
    static CRuntimeClass transient = {"CTransientForTest", 8, 0xFFFF, nullptr, RUNTIME_CLASS(CObject), nullptr, nullptr};
    {
        AFX_CLASSINIT registration(&transient);
        EXPECT_EQ(CRuntimeClass::FromName("CTransientForTest"), &transient);
    }
    EXPECT_EQ(CRuntimeClass::FromName("CTransientForTest"), nullptr);
    // The rest of the list is intact.
    EXPECT_EQ(CRuntimeClass::FromName("CCircle"), RUNTIME_CLASS(CCircle));
}

TEST(RuntimeClassTest, Downcasts) {
    CCircle circle;
    CObject* object = &circle;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, object), &circle);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CSquare, object), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, static_cast<CObject*>(nullptr)), nullptr);
    EXPECT_EQ(STATIC_DOWNCAST(CCircle, object), &circle);
}

TEST(DumpContextTest, WritesToItsSink) {
    std::string text;
    CDumpContext dc([](void* ctx, LPCSTR s) { *static_cast<std::string*>(ctx) += s; }, &text);
    CCircle circle;
    dc << "n=" << static_cast<LONG>(-3) << " " << 2.5 << " " << CString("s") << " ";
    dc << &circle;
    EXPECT_EQ(text.rfind("n=-3 2.500000 s a CCircle at $", 0), 0u) << text;
}

}  // namespace
