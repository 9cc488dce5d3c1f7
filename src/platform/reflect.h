#pragma once
// VELORA_FOR_EACH(M, a, b, c) expands to M(a) M(b) M(c): the one preprocessor
// loop behind the reflected field lists (up to 256 entries).

#define VELORA_PARENS ()
#define VELORA_EXPAND(...) VELORA_EXPAND4(VELORA_EXPAND4(VELORA_EXPAND4(VELORA_EXPAND4(__VA_ARGS__))))
#define VELORA_EXPAND4(...) VELORA_EXPAND3(VELORA_EXPAND3(VELORA_EXPAND3(VELORA_EXPAND3(__VA_ARGS__))))
#define VELORA_EXPAND3(...) VELORA_EXPAND2(VELORA_EXPAND2(VELORA_EXPAND2(VELORA_EXPAND2(__VA_ARGS__))))
#define VELORA_EXPAND2(...) VELORA_EXPAND1(VELORA_EXPAND1(VELORA_EXPAND1(VELORA_EXPAND1(__VA_ARGS__))))
#define VELORA_EXPAND1(...) __VA_ARGS__

#define VELORA_FOR_EACH(macro, ...) __VA_OPT__(VELORA_EXPAND(VELORA_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define VELORA_FOR_EACH_STEP(macro, first, ...)                                                              \
  macro(first) __VA_OPT__(VELORA_FOR_EACH_AGAIN VELORA_PARENS(macro, __VA_ARGS__))
#define VELORA_FOR_EACH_AGAIN() VELORA_FOR_EACH_STEP
