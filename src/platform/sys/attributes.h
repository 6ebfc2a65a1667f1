// File attributes shared with Windows stations. Read-only is the absence of
// write bits. Hidden is the DOS attribute bit 0x2 kept where a Samba share
// keeps it: the extended attribute "user.DOSATTRIB". Every call works on the
// folder entry itself and never follows a link: a link has no attributes of
// its own here, so reading gives none and changing fails.
#pragma once
#include <string>

#include "platform/sys/status.h"

namespace velmora::sys {

// Who gets the write bit back when a file stops being read-only: the owner,
// or the owner and the group (files several stations' users write, such as
// protocols).
enum class WriteBack { Owner, OwnerAndGroup };

bool isReadOnly(const std::string& path);
// Clears every write bit, or gives the write bit back as `writeBack` says.
// A link at the path is Refused (ELOOP); other failures carry their errno.
Status setReadOnly(const std::string& path, bool readOnly, WriteBack writeBack = WriteBack::Owner);

// The same for a name as the disk spells it (UTF-8, e.g. a std::filesystem::path).
namespace disk {
Status setReadOnly(const std::string& path, bool readOnly, WriteBack writeBack = WriteBack::Owner);
}

// The calls below succeed, or fail with SysCode::Unsupported when the file
// system keeps no extended attributes (nothing stored), SysCode::Refused
// when a link is to be changed, or SysCode::Failed when the file is missing
// or the attribute cannot be read or written; each with its errno.

// Hidden flag of a file. A file without the attribute is not hidden. Reads
// the plain "0x…" form and Samba's binary forms; writes the plain form.
Status getHidden(const std::string& path, bool& hidden);
Status setHidden(const std::string& path, bool hidden);

// Every DOS attribute bit of a file or folder (0x1 read-only as stored by
// Windows, 0x2 hidden, 0x4 system, 0x20 archive); 0 without the attribute.
Status getDosAttributes(const std::string& path, long& bits);

// The DOS attribute bits held in a "user.DOSATTRIB" value, or -1 when the
// value is in no form this reader knows.
long parseDosAttrib(const std::string& value);

}  // namespace velmora::sys
