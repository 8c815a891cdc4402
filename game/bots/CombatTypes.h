#pragma once
// Registers every component and data asset of the weapons, pick-ups, player and bots by name, so
// documents can create them. A class registers in the translation units that include its header;
// a program that only meets these classes in documents calls this once before loading them.

struct CombatTypes {
    static void registerAll();
};
