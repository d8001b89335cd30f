#pragma once
// enterAddresses: addresses typed into the form that EINFELD.DAT describes, each one
// appended to a text file.
namespace torvane::examples {

// The file the addresses go to, in the current directory: one line per address, its
// fields in form order, separated by ";".
inline constexpr const char* kAddressFile = "ADRESSEN.TXT";

// Shows the form of EINFELD.DAT (in the current directory) on a desktop and lets the user
// fill it in: Enter, Tab or Down goes to the next field, Shift+Tab or Up to the one before.
// Enter in the last field asks "Adresse speichern?": "Ja" appends the address to
// kAddressFile and empties the form for the next one, "Nein" empties it, "Ende" returns,
// as Escape does in any field. A file that cannot be written shows its error text and
// keeps the address on the form. Returns the number of addresses saved.
int enterAddresses();

}  // namespace torvane::examples
