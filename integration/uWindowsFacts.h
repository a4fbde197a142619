#pragma once
// The two facts about the running system that decide how the shell integration is
// written: whether this 32-bit program runs on 64-bit Windows, where the 64-bit
// extension needs the helper, and whether the system knows registered applications.

// True when the process runs under WOW64; false for a 64-bit process and when the
// system cannot tell.
bool ProcessIsWow64();
// Windows Vista (6.0) or later.
bool WindowsIsVistaOrLater();
// The current user may write to HKEY_LOCAL_MACHINE\Software\Classes, by an access check
// of the key's security against the token (not by trying to write); false when the
// system cannot tell.
bool MachineClassesWritable();
