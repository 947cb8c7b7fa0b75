// The editor host's construction; the rest is the program's.
#include "KvEditHost.h"

CKvEditHost::CKvEditHost() = default;

CKvEditHost::~CKvEditHost() = default;
