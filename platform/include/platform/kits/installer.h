// The installer stand-in: the properties that an installation records (the
// product's name and version, its web addresses, the folders it made, and
// settings the installed program reads) come from the text file
// <prefix>/data/config, where <prefix> is the folder above the program's
// own folder (build/bin/… finds build/data/config).  Each line is
// "name=value"; blank lines and lines starting with '#' are ignored; white
// space around names and values is dropped; names compare without case.
// Lines after a "[section]" heading belong to the package tables of
// <msiquery.h> and are no properties.
//
// The environment overrides a property one by one: CVDESK_CONFIG_<NAME>,
// with the name in upper case, wins over the file (tests set it).  The file
// is read once per process.
//
// The installer's own calls answer from the same properties: product
// information and the installer's dialogs in <msi.h>, package databases
// (text files in this format) in <msiquery.h>.
#pragma once
#include <windef.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::installer {

// The property's value in the ANSI code page; std::nullopt when neither the
// environment nor the file sets it.
PLATFORM_API std::optional<std::string> Property(std::string_view name);

// The installed data folder, <prefix>/data, as a host path.
PLATFORM_API std::string DataFolder();

}  // namespace platform::installer
