// qvcore: the export macro, the interface's fixed-width integer aliases and the
// platform handle and record types that the public headers need.
//
// The headers never include <windows.h>. On Windows they declare the handle types
// exactly as <windows.h> does (STRICT handles, the default), so a host may include
// <windows.h> before or after them. Off Windows, where there is no such header, the
// same names are defined here, with the Win32 layouts.
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(QVCORE_BUILDING)
#define QV_API __declspec(dllexport)
#elif defined(QVCORE_STATIC)
#define QV_API
#else
#define QV_API __declspec(dllimport)
#endif
#else
#define QV_API __attribute__((visibility("default")))
#endif

// The interface's `long` values (counts, indices, error numbers) are 32 bits wide on
// every platform: `long` under Windows' LLP64 model, a 32-bit integer elsewhere.
#if defined(_WIN32)
typedef long qv_long;
typedef unsigned long qv_ulong;
#else
typedef int32_t qv_long;
typedef uint32_t qv_ulong;
#endif

#if defined(_WIN32)

struct HWND__;
typedef struct HWND__* HWND;
struct HINSTANCE__;
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HICON__;
typedef struct HICON__* HICON;
typedef void* HGLOBAL;
typedef long long(__stdcall* FARPROC)();
struct _WIN32_FIND_DATAA;
typedef struct _WIN32_FIND_DATAA WIN32_FIND_DATAA;

#else

struct HWND__ {
    int unused;
};
typedef struct HWND__* HWND;
struct HINSTANCE__ {
    int unused;
};
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HICON__ {
    int unused;
};
typedef struct HICON__* HICON;
typedef void* HGLOBAL;
typedef long long (*FARPROC)();

typedef struct _FILETIME {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
} FILETIME;

typedef struct _WIN32_FIND_DATAA {
    uint32_t dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    uint32_t nFileSizeHigh;
    uint32_t nFileSizeLow;
    uint32_t dwReserved0;
    uint32_t dwReserved1;
    char cFileName[260];
    char cAlternateFileName[14];
} WIN32_FIND_DATAA;

#endif
