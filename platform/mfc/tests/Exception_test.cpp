// Exceptions: causes from operating system errors, messages, and the flow
// and clean-up of the TRY/CATCH macros.
#include <afx.h>

#include <cerrno>
#include <gtest/gtest.h>
#include <platform/testing.h>

namespace {

int g_deleted = 0;

// An exception that counts its deletions, to see who frees it.
class CCountedException : public CException {
public:
    ~CCountedException() override { ++g_deleted; }
};

TEST(FileExceptionTest, CausesFromWin32Errors) {
    struct Case {
        LONG error;
        int cause;
    } cases[] = {
        {ERROR_SUCCESS, CFileException::none},
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_INVALID_NAME, CFileException::badPath},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_WRITE_PROTECT, CFileException::accessDenied},
        {ERROR_INVALID_HANDLE, CFileException::invalidFile},
        {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
        {ERROR_CANNOT_MAKE, CFileException::directoryFull},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {ERROR_CRC, CFileException::hardIO},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_INVALID_FUNCTION, CFileException::genericException},
    };
    for (const Case& c : cases) EXPECT_EQ(CFileException::OsErrorToException(c.error), c.cause) << c.error;
}

TEST(FileExceptionTest, CausesFromErrno) {
    struct Case {
        int error;
        int cause;
    } cases[] = {
        {0, CFileException::none},
        {ENOENT, CFileException::fileNotFound},
        {ENOTDIR, CFileException::badPath},
        {EMFILE, CFileException::tooManyOpenFiles},
        {EACCES, CFileException::accessDenied},
        {EROFS, CFileException::accessDenied},
        {EBADF, CFileException::invalidFile},
        {ENOSPC, CFileException::diskFull},
        {EIO, CFileException::hardIO},
        {EINTR, CFileException::genericException},
    };
    for (const Case& c : cases) EXPECT_EQ(CFileException::ErrnoToException(c.error), c.cause) << c.error;
}

TEST(FileExceptionTest, ThrowOsErrorCarriesErrorAndName) {
    try {
        CFileException::ThrowOsError(ERROR_FILE_NOT_FOUND, "C:\\x\\letter.doc");
        FAIL() << "nothing thrown";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_lOsError, ERROR_FILE_NOT_FOUND);
        EXPECT_STREQ(e->m_strFileName.GetString(), "C:\\x\\letter.doc");
        char message[100];
        UINT help = 99;
        EXPECT_TRUE(e->GetErrorMessage(message, sizeof message, &help));
        EXPECT_STREQ(message, "C:\\x\\letter.doc was not found.");
        // Truncated to the buffer, always terminated.
        char small[6];
        EXPECT_TRUE(e->GetErrorMessage(small, sizeof small));
        EXPECT_STREQ(small, "C:\\x\\");
        e->Delete();
    }
    try {
        AfxThrowArchiveException(CArchiveException::badSchema);
    } catch (CArchiveException* e) {
        char message[100];
        EXPECT_TRUE(e->GetErrorMessage(message, sizeof message));
        EXPECT_STREQ(message, "an unnamed file contains an incorrect schema.");
        e->Delete();
    }
}

TEST(ExceptionTest, ThrowFunctionsThrowTheirClasses) {
    auto kindThrown = [](void (*thrower)()) -> CRuntimeClass* {
        try {
            thrower();
        } catch (CException* e) {
            CRuntimeClass* cls = e->GetRuntimeClass();
            e->Delete();
            return cls;
        }
        return nullptr;
    };
    EXPECT_EQ(kindThrown(AfxThrowMemoryException), RUNTIME_CLASS(CMemoryException));
    EXPECT_EQ(kindThrown(AfxThrowNotSupportedException), RUNTIME_CLASS(CNotSupportedException));
    EXPECT_EQ(kindThrown(AfxThrowInvalidArgException), RUNTIME_CLASS(CInvalidArgException));
    EXPECT_EQ(kindThrown(AfxThrowUserException), RUNTIME_CLASS(CUserException));
    EXPECT_EQ(kindThrown(AfxThrowResourceException), RUNTIME_CLASS(CResourceException));
    EXPECT_EQ(kindThrown([] { AfxThrowFileException(CFileException::diskFull); }), RUNTIME_CLASS(CFileException));
    // The memory exception survives its Delete (it is preallocated).
    EXPECT_EQ(kindThrown(AfxThrowMemoryException), RUNTIME_CLASS(CMemoryException));
    char message[64];
    CMemoryException memory;
    EXPECT_TRUE(memory.GetErrorMessage(message, sizeof message));
    EXPECT_STREQ(message, "Out of memory.");
}

TEST(TryCatchTest, CatchesByClassInOrder) {
    int branch = 0;
    TRY {
        AfxThrowFileException(CFileException::accessDenied);
    }
    CATCH(CMemoryException, e) {
        branch = 1;
    }
    AND_CATCH(CFileException, e) {
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        branch = 2;
    }
    AND_CATCH_ALL(e) {
        branch = 3;
    }
    END_CATCH_ALL
    EXPECT_EQ(branch, 2);
}

TEST(TryCatchTest, HandlerEndDeletesTheException) {
    g_deleted = 0;
    TRY {
        THROW(new CCountedException);
    }
    CATCH(CException, e) {
        EXPECT_EQ(g_deleted, 0);
    }
    END_CATCH
    EXPECT_EQ(g_deleted, 1);

    // A handler that deletes by hand does not delete twice.
    g_deleted = 0;
    TRY {
        THROW(new CCountedException);
    }
    CATCH_ALL(e) {
        e->Delete();
    }
    END_CATCH_ALL
    EXPECT_EQ(g_deleted, 1);
}

TEST(TryCatchTest, ThrowLastPassesTheSameObjectOn) {
    g_deleted = 0;
    CException* inner = nullptr;
    CException* outer = nullptr;
    TRY {
        TRY {
            THROW(new CCountedException);
        }
        CATCH(CException, e) {
            inner = e;
            THROW_LAST();
        }
        END_CATCH
    }
    CATCH(CException, e) {
        outer = e;
        EXPECT_EQ(g_deleted, 0);
    }
    END_CATCH
    EXPECT_EQ(inner, outer);
    EXPECT_EQ(g_deleted, 1);
}

TEST(TryCatchTest, UncaughtClassLeavesTheBlock) {
    bool innerHandler = false;
    try {
        TRY {
            AfxThrowUserException();
        }
        CATCH(CFileException, e) {
            innerHandler = true;
        }
        END_CATCH
    } catch (CUserException* e) {
        e->Delete();
    }
    EXPECT_FALSE(innerHandler);
}

TEST(ExceptionTest, StackExceptionIsNotDeleted) {
    g_deleted = 0;
    {
        CCountedException onStack;
        onStack.m_bAutoDelete = FALSE;
        onStack.Delete();
        EXPECT_EQ(g_deleted, 0);
    }
    EXPECT_EQ(g_deleted, 1);  // its own destructor
}

TEST(ExceptionTest, ReportErrorShowsTheMessage) {
    platform::testing::ClearRecordedMessageBoxes();
    CFileException e(CFileException::diskFull, ERROR_DISK_FULL, "a.txt");
    EXPECT_EQ(e.ReportError(MB_OKCANCEL | MB_ICONSTOP), IDOK);
    CException plain;
    plain.ReportError();
    auto records = platform::testing::RecordedMessageBoxes();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "The disk is full while accessing a.txt.");
    EXPECT_EQ(records[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONSTOP));
    EXPECT_EQ(records[1].text, "No error message is available.");
    platform::testing::ClearRecordedMessageBoxes();
}

}  // namespace
