/*
 * Runs ReportFileException over a table of causes and expected texts, then once with a null
 * pointer. Each row builds its own CFileException from the cause alone. A failed EXPECT does not
 * stop the loop, so one run reports every wrong row with its cause.
 */
#include "app/ReportFileException.h"

#include <gtest/gtest.h>

namespace {

// The text for each file-exception cause; "invalid file" and causes
// outside the table read as "file not found"; none gives no text.
TEST(ReportFileException, TextOfEachCause) {
    // invalidFile lies inside the known range, so its text comes from its own string, which reads
    // the same as fileNotFound's. 15 is one past endOfFile (14); it, -3 and 1000000 take the
    // fallback.
    const struct {
        int cause;
        const char* text;
    } cases[] = {
        {CFileException::none, ""},
        {CFileException::genericException, "An unspecified error occurred"},
        {CFileException::fileNotFound, "The file could not be located"},
        {CFileException::badPath, "All or part of the path is invalid"},
        {CFileException::tooManyOpenFiles, "The permitted number of open files was exceeded"},
        {CFileException::accessDenied, "The file could not be accessed"},
        {CFileException::invalidFile, "The file could not be located"},
        {CFileException::removeCurrentDir, "The current working directory cannot be removed"},
        {CFileException::directoryFull, "There are no more directory entries"},
        {CFileException::badSeek, "There was an error trying to set the file pointer"},
        {CFileException::hardIO, "There was a hardware error"},
        {CFileException::sharingViolation, "SHARE.EXE was not loaded, or a shared region was locked"},
        {CFileException::lockViolation, "There was an attempt to lock a region that was already locked"},
        {CFileException::diskFull, "The disk is full"},
        {CFileException::endOfFile, "The end of file was reached"},
        {15, "The file could not be located"},
        {-3, "The file could not be located"},
        {1000000, "The file could not be located"},
    };
    for (const auto& c : cases) {
        CFileException exception(c.cause);
        EXPECT_STREQ(ReportFileException(&exception), c.text) << c.cause;
    }
    // Null is checked apart from none, which also gives an empty text but through a real exception
    // object.
    EXPECT_STREQ(ReportFileException(nullptr), "");
}

}  // namespace
