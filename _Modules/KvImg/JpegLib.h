// libjpeg's declarations as this module includes them: after the C
// headers it needs, and without its own INT32 (the platform's winnt.h
// defines one; XMD_H tells libjpeg so).
#pragma once
#include <cstddef>
#include <cstdio>

#ifndef XMD_H
#define XMD_H
#endif
#include <jpeglib.h>
#include <jerror.h>
