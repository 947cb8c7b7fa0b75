// Expecting one of the class library's exceptions in a test: they are
// thrown as pointers that the catcher must delete.
#pragma once
#include <afx.h>

#include <gtest/gtest.h>

template <class E, class F>
bool ThrowsAfxException(F&& statement) {
    try {
        statement();
    } catch (E* e) {
        e->Delete();
        return true;
    } catch (CException* other) {
        other->Delete();
        return false;
    }
    return false;
}

#define EXPECT_AFX_THROW(statement, type) \
    EXPECT_TRUE(ThrowsAfxException<type>([&] { (void)(statement); })) << #statement " throws " #type
