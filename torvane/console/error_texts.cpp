/*
 * Holds the German run-time error messages in one table and finds an entry by its error number.
 * The table is built once, on first use, and then shared read-only by all callers. The search goes
 * through the same table, so an entry added there is found without further changes.
 */
#include "torvane/console/error_texts.hpp"

#include "torvane/platform/text/cp437.hpp"

namespace torvane::console {

using namespace torvane::platform::literals;

const std::vector<ErrorTableEntry>& errorTable() {
  // Being static and const, the table stays in place once built, so references and entry pointers
  // handed out remain valid while the program runs; a local copy would leave them dangling. The
  // texts are turned into code page 437 bytes, where "ü" is the single byte 81h instead of the two
  // it takes in UTF-8, so they can go to printText as they are.
  static const std::vector<ErrorTableEntry> kTable = {
      {1, "NEXT ohne FOR."_cp437, 0},
      {2, "Syntax-Fehler."_cp437, 0},
      {3, "RETURN ohne GOSUB."_cp437, 0},
      {4, "Außerhalb des DATA-Bereiches."_cp437, 0},
      {5, "Unzulässiger Funktionsaufruf."_cp437, 0},
      {6, "Overflow."_cp437, 0},
      {7, "Speicherkapazität reicht nicht aus."_cp437, 0},
      {8, "LABEL nicht definiert."_cp437, 0},
      {9, "Subskript außerhalb des angegebenen Bereiches."_cp437, 0},
      {10, "Doppelte Definition."_cp437, 0},
      {11, "Division durch 0."_cp437, 0},
      {12, "Nicht erlaubt im Direkt-Modus."_cp437, 0},
      {13, "Typen-Durcheinander."_cp437, 0},
      {14, "Kein String-Speicherplatz mehr."_cp437, 0},
      {16, "String-Formel zu komplex."_cp437, 0},
      {17, "Programm kann nicht fortgeführt werden."_cp437, 0},
      {18, "Funktion nicht definiert."_cp437, 0},
      {19, "Kein RESUME."_cp437, 0},
      {20, "RESUME ohne Fehler."_cp437, 0},
      {24, "Gerät antwortet nicht innerhalb der angegebenen Zeit."_cp437, 0},
      {25, "Gerätefehler! Gerät einschalten."_cp437, 0},
      {26, "FOR ohne NEXT."_cp437, 0},
      {27, "Papier zu Ende! Bitte beheben."_cp437, 1},
      {29, "WHILE ohne WEND."_cp437, 0},
      {30, "WEND ohne WHILE."_cp437, 0},
      {33, "Doppeltes Label."_cp437, 0},
      {35, "Unterprogramm nicht definiert."_cp437, 0},
      {37, "Argumenten-Zähler durcheinander."_cp437, 0},
      {38, "Tabelle nicht definiert."_cp437, 0},
      {40, "Variable benötigt."_cp437, 0},
      {50, "FIELD-Überlauf."_cp437, 0},
      {51, "Interner Fehler."_cp437, 0},
      {52, "Schlechter Dateiname/Dateinummer."_cp437, 0},
      {53, "Datei nicht gefunden!"_cp437, 0},
      {54, "Falscher Dateimodus."_cp437, 0},
      {55, "Datei bereits geöffnet."_cp437, 0},
      {56, "FIELD-Statement aktiv."_cp437, 0},
      {57, "Geräte-Ein-/Ausgabe-Fehler!"_cp437, 0},
      {58, "Datei existiert bereits."_cp437, 0},
      {59, "Falsche Datensatzlänge."_cp437, 0},
      {61, "Diskette / Festplatte voll!"_cp437, 0},
      {62, "Eingabe nach Dateiende."_cp437, 0},
      {63, "Falsche Datensatznummer."_cp437, 0},
      {64, "Unzulässiger Dateiname."_cp437, 0},
      {67, "Zu viele Dateien."_cp437, 0},
      {68, "Gerät nicht verfügbar. Anderes Gerät wählen."_cp437, 1},
      {69, "Kommunikations-Puffer voll."_cp437, 0},
      {70, "Zugriff nicht gestattet! Schreibschutz entfernen."_cp437, 1},
      {71, "Diskette / Platte nicht bereit. Diskette einlegen."_cp437, 1},
      {72, "Datenträgerfehler!"_cp437, 1},
      {73, "Unterstützung nicht verfügbar."_cp437, 1},
      {74, "RENAME über Disketten."_cp437, 0},
      {75, "Pfad/Datei-Zugriffsfehler."_cp437, 0},
      {76, "Pfad nicht gefunden!"_cp437, 1},
      {80, "Unterstützung entfernt."_cp437, 1},
      {81, "Ungültiger Name."_cp437, 0},
      {82, "ISAM-Table nicht gefunden."_cp437, 1},
      {83, "Index nicht gefunden."_cp437, 0},
      {84, "Ungültige Typ-Definition in TYPE."_cp437, 1},
      {85, "Kein Satz im Zugriff."_cp437, 1},
      {86, "Eingegebener Index schon vorhanden."_cp437, 0},
      {87, "Ungültige Operation mit Null-Index."_cp437, 0},
      {88, "Datenbank muß repariert werden mit ISAMREPR.EXE!"_cp437, 0},
      {89, "Ungenügende Anzahl von ISAM-Puffern."_cp437, 0},
  };
  return kTable;
}

// Returns a pointer into the shared table, which the caller must not delete, or null for a number
// without an entry, such as 15; callers have to test for that.
const ErrorTableEntry* findErrorEntry(int number) {
  // Entries are compared by number because the numbers have gaps and cannot serve as an index:
  // position 14 holds error 16, not 15. If a number were entered twice, the first entry would win.
  for (const auto& e : errorTable()) {
    if (e.number == number) return &e;
  }
  return nullptr;
}

}  // namespace torvane::console
