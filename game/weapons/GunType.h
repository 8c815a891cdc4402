#pragma once
// The four kinds of gun; documents write them as numbers.

enum class GunType { shotgun = 0, pistol = 1, ar = 2, louncher = 3 };
