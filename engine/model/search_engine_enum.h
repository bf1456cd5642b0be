#pragma once
// The engine families a position is looked up in. In this order (ordinal 0,
// 1, 2); the ordinal is part of diagnostic file names and indexes every
// per-family table (engine/model/engine_families.h).
enum TSearchEngine { seGoogle, seYahoo, seBing };
inline constexpr int TSearchEngineCount = 3;
