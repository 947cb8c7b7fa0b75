// Opens a web address, or any text, in the program the desktop associates
// with it, normally the default web browser: the text is written to a new
// file "_JOB<n><extension>" in the temporary folder and the shell is asked
// to open that file.  The files are never deleted by the program.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CExternalBrowser {
public:
    CExternalBrowser() = default;
    CExternalBrowser(const CExternalBrowser&) = default;
    CExternalBrowser& operator=(const CExternalBrowser&) = default;
    virtual ~CExternalBrowser() = default;

    // The extension is appended as given (with its dot).  An internet
    // shortcut (".URL") is opened only for an http, https or mailto address
    // or a file of the program's own folders.  A file that cannot be written
    // raises the class library's file exception.
    static BOOL ViewDataInBrowser(const char* data, const char* extension);
    // Opens the address through an internet shortcut file.
    static BOOL ViewURLInBrowser(const char* address);

    // The number of the last file written in this run.
    static int m_nWebPageNumber;
};
