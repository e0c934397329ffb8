// The hall of fame in HallOfFame.dat: ten length-prefixed records, rank 1 first, read at
// start-up with validation and regeneration, written after every new entry.
#pragma once

namespace arvuri {

class Game;

// Fills hallOfFame from the file. A missing or unreadable file, a record cut short or a record
// with an empty name, zero points or zero level: tells the player, then builds the built-in
// table and writes it.
void loadHallOfFame(Game& game);

// Writes hallOfFame to the file. The new file replaces the old one only once all ten records
// are written, so an invalid entry or a failing disk leaves the old file whole; the player is
// told and the table in memory stays as it is. A longer old file keeps its bytes beyond the
// ten new records.
void saveHallOfFame(Game& game);

// Fills hallOfFame with the ten built-in entries, all dated now; does not write the file.
void defaultHallOfFame(Game& game);

}  // namespace arvuri
