// Integer types whose width follows the pointer (64 bits here).
#pragma once
#include <cstdint>
#include <cstddef>

typedef std::int8_t INT8;
typedef std::uint8_t UINT8;
typedef std::int16_t INT16;
typedef std::uint16_t UINT16;
typedef std::int32_t INT32;
typedef std::uint32_t UINT32;
// 64-bit integers are long long, as the platform's __int64 is, so that they
// stay distinct from C++ long (a 64-bit type here that the program never uses
// for its stored forms).
typedef long long INT64;
typedef unsigned long long UINT64;
typedef std::int32_t LONG32;
typedef std::uint32_t ULONG32;
typedef std::uint32_t DWORD32;
typedef long long LONG64;
typedef unsigned long long ULONG64;
typedef unsigned long long DWORD64;

typedef std::intptr_t INT_PTR, *PINT_PTR;
typedef std::uintptr_t UINT_PTR, *PUINT_PTR;
typedef std::intptr_t LONG_PTR, *PLONG_PTR;
typedef std::uintptr_t ULONG_PTR, *PULONG_PTR;
typedef ULONG_PTR DWORD_PTR, *PDWORD_PTR;
typedef ULONG_PTR SIZE_T, *PSIZE_T;
typedef LONG_PTR SSIZE_T, *PSSIZE_T;
typedef std::int32_t HALF_PTR;
typedef std::uint32_t UHALF_PTR;
