#pragma once
// Every class that the game's documents name must be part of the program for the documents to
// find it by name; including its header here is what makes it so.

namespace arena {

/// Registers the classes that declare no fields of their own (they have no header-made record).
void registerGameTypes();

}  // namespace arena
