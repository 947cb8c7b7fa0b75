// COleStreamFile: CFile's operations over a stream in memory and over a
// stream of a storage, who owns the stream, and the errors of a closed
// file and of a stream that is not there.
#include <gtest/gtest.h>

#include <afxole.h>
#include <coml2api.h>

#include "AfxThrow.h"

#include <cstring>

namespace {

ULONG RefCount(IUnknown* p) {
    p->AddRef();
    return p->Release();
}

}  // namespace

TEST(OleStreamFile, ReadsWritesAndSeeksAMemoryStream) {
    COleStreamFile file;
    ASSERT_TRUE(file.CreateMemoryStream());
    file.Write("resume letter", 13);
    EXPECT_EQ(file.GetLength(), 13u);
    EXPECT_EQ(file.GetPosition(), 13u);
    EXPECT_EQ(file.Seek(-6, CFile::end), 7u);
    char text[16] = {};
    EXPECT_EQ(file.Read(text, sizeof text), 6u);
    EXPECT_STREQ(text, "letter");
    EXPECT_EQ(file.Read(text, sizeof text), 0u);  // at the end
    file.SetLength(6);
    file.SeekToBegin();
    std::memset(text, 0, sizeof text);
    EXPECT_EQ(file.Read(text, sizeof text), 6u);
    EXPECT_STREQ(text, "resume");
    CFileStatus status;
    EXPECT_TRUE(file.GetStatus(status));
    EXPECT_EQ(status.m_size, 6u);

    // A duplicate reads the same bytes from a position of its own.
    file.Seek(2, CFile::begin);
    CFile* copy = file.Duplicate();
    copy->SeekToBegin();
    std::memset(text, 0, sizeof text);
    EXPECT_EQ(copy->Read(text, 3), 3u);
    EXPECT_STREQ(text, "res");
    EXPECT_EQ(file.GetPosition(), 2u);
    delete copy;
}

TEST(OleStreamFile, TakesOverTheStreamItIsGiven) {
    LPSTREAM pStream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &pStream), S_OK);
    pStream->AddRef();  // the test's own reference
    {
        COleStreamFile file(pStream);  // takes the other one
        EXPECT_EQ(file.GetStream(), pStream);
        EXPECT_EQ(RefCount(pStream), 2u);
    }
    EXPECT_EQ(RefCount(pStream), 1u);  // released with the file

    COleStreamFile detached;
    pStream->AddRef();
    detached.Attach(pStream);
    EXPECT_EQ(detached.Detach(), pStream);  // handed back, not released
    EXPECT_EQ(RefCount(pStream), 2u);
    pStream->Release();
    EXPECT_EQ(pStream->Release(), 0u);
}

TEST(OleStreamFile, OpensAndCreatesStreamsOfAStorage) {
    LPLOCKBYTES pBytes = nullptr;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &pBytes), S_OK);
    LPSTORAGE pStorage = nullptr;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(pBytes, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, &pStorage),
              S_OK);
    CFileException error;
    COleStreamFile file;
    EXPECT_FALSE(file.OpenStream(pStorage, "Contents", CFile::modeRead | CFile::shareExclusive, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, STG_E_FILENOTFOUND);
    ASSERT_TRUE(file.CreateStream(pStorage, "Contents"));
    file.Write("abc", 3);
    file.Close();
    ASSERT_TRUE(file.OpenStream(pStorage, "Contents", CFile::modeRead | CFile::shareExclusive));
    EXPECT_EQ(file.GetLength(), 3u);
    EXPECT_EQ(file.GetFilePath(), "Contents");
    file.Close();
    pStorage->Release();
    pBytes->Release();
}

TEST(OleStreamFile, AClosedFileFailsAsAnInvalidHandle) {
    COleStreamFile file;
    char byte = 0;
    try {
        file.Read(&byte, 1);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::invalidFile);
        e->Delete();
    }
    EXPECT_AFX_THROW(file.GetLength(), CFileException);
    file.Flush();  // nothing to commit
    file.Close();
    CFileStatus status;
    EXPECT_FALSE(file.GetStatus(status));
}
