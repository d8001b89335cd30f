#pragma once
/// \file
/// \ingroup dos
/// DOS names: code page 437 and host names, 8.3 names and their short aliases, DOS
/// patterns. Pure: nothing here touches a file system.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvane::platform {
/// \addtogroup dos
/// @{

/// One name component, code page 437 to UTF-8: ASCII stays, every other byte becomes its
/// glyph.
std::string dosNameToHost(std::string_view cp437);
/// A host name (UTF-8) as code page 437, when every character has a byte that maps back to
/// it; nullopt otherwise.
std::optional<std::string> hostNameToDos(std::string_view utf8);
/// True when the name is a valid 8.3 name: 1-8 characters, optionally a dot and 1-3 more,
/// none of them a blank, a control character or one of  " * + , / : ; < = > ? [ \ ] |.
/// Lower case is allowed: host names keep their case.
bool fitsShortName(std::string_view cp437);
/// True for a byte that may stand in an 8.3 name (the dot between its parts aside): not a
/// blank, a control character or one of  " * + , . / : ; < = > ? [ \ ] |.
bool isDosNameCharacter(std::uint8_t cp437);
/// Upper case of code page 437 text: ASCII letters and the accented pairs of the page
/// (ü, é, ä, å, ç, æ, ö, ñ).
std::string foldDosCase(std::string_view cp437);
/// The upper case of one code page 437 character, as foldDosCase of a text folds it.
std::uint8_t foldDosCase(std::uint8_t cp437);
/// Code page 437 names equal when letters are folded to one case (umlauts included).
bool sameDosName(std::string_view a, std::string_view b);
/// A short alias "LONGNA~4.TXT" for a host name (UTF-8): its first six valid characters in
/// capitals, "~" and a number that the name itself chooses (so that it stays when other
/// names come and go), the next free one when that alias is in `taken` already; the
/// alias's folded form is added to `taken`.
std::string shortAlias(std::string_view hostName, std::set<std::string>& taken);
/// The DOS names of the host names of one directory (UTF-8, in the order the directory
/// lists them: that order decides which of two names that would share an alias gets the
/// lower number). A name that has a code page 437 form and is an 8.3 name shows it in
/// capitals ("readme.txt" as README.TXT), unless another name of the directory shares
/// those capitals without being exactly them; every other name gets its shortAlias, unique
/// in the directory. O(N log N) in the number of names, however many share a stem.
std::vector<std::string> dosNamesOf(const std::vector<std::string>& hostNames);
/// The name a host name shows when it needs no alias: its code page 437 form in capitals,
/// when it has one and that is an 8.3 name.
std::optional<std::string> plainDosName(std::string_view hostName);
/// True when `dosName` matches a pattern with * and ? as a DOS directory search does: name
/// and extension are compared as fields of 8 and 3, "*" fills the rest of its field with
/// "?", so "*.*" matches every name and "*" only names without an extension. "." and ".."
/// are a name with a blank extension: "*" and "*.*" match them, "*.TXT" does not. Case is
/// ignored.
bool matchesDosPattern(std::string_view pattern, std::string_view dosName);
/// True when the name holds "*" or "?".
bool hasWildcards(std::string_view name);
/// Splits "C:\DATEN\*.TXT" into the directory part "C:\DATEN\" and the last component
/// "*.TXT"; a name without a directory part gives "." ("C:" for "C:*.TXT").
std::pair<std::string, std::string> splitDirectoryAndName(std::string_view name);
/// The pattern's name and extension as 11 blank-padded upper-case fields, "*" spelt out.
std::string patternFields(std::string_view pattern);

/// @}
}  // namespace torvane::platform
