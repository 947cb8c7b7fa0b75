// The check of a dispatch pointer that a host hands to the C interface.
#pragma once

// True when the pointer is not null and four bytes at it may be read.
bool IsValidDispatchPtr(const void* pointer);
