// Visibility of the symbols a module shares with the others.
//
// Every module is built with hidden visibility; what a module exports carries
// one of these macros, the way a Windows module marks what it exports.
#pragma once

#define PLATFORM_EXPORT __attribute__((visibility("default")))

// The platform layer's own libraries.
#define PLATFORM_API PLATFORM_EXPORT

// Extension libraries of the program export whole classes and functions.
#ifndef AFX_EXT_CLASS
#define AFX_EXT_CLASS PLATFORM_EXPORT
#endif
#ifndef AFX_EXT_API
#define AFX_EXT_API PLATFORM_EXPORT
#endif
#ifndef AFX_EXT_DATA
#define AFX_EXT_DATA PLATFORM_EXPORT
#endif
#define AFX_CLASS_EXPORT PLATFORM_EXPORT
#define AFX_CLASS_IMPORT PLATFORM_EXPORT
#define AFX_API_EXPORT PLATFORM_EXPORT
#define AFX_API_IMPORT PLATFORM_EXPORT

// The Windows storage-class attributes the program's code writes, mapped onto
// their GCC counterparts: __declspec(dllexport) class X ... exports X.
#define __declspec(attr) PLATFORM_DECLSPEC_##attr
#define PLATFORM_DECLSPEC_dllexport PLATFORM_EXPORT
#define PLATFORM_DECLSPEC_dllimport PLATFORM_EXPORT
#define PLATFORM_DECLSPEC_selectany __attribute__((weak))
#define PLATFORM_DECLSPEC_noreturn __attribute__((noreturn))
#define PLATFORM_DECLSPEC_novtable
#define PLATFORM_DECLSPEC_noinline __attribute__((noinline))
#define PLATFORM_DECLSPEC_nothrow __attribute__((nothrow))
#define PLATFORM_DECLSPEC_thread thread_local
