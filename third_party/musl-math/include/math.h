/* The part of <math.h> that musl's sources below use. Not musl's: the host's own header may declare
 * internal names of its own library (glibc declares __sin, __cos, __tan) that clash with musl's
 * helpers of the same names, so these sources see only this one. */
#ifndef MUSL_MATH_SHIM_MATH_H
#define MUSL_MATH_SHIM_MATH_H

#include <float.h>

#if FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == -1
typedef float float_t;
typedef double double_t;
#elif FLT_EVAL_METHOD == 1
typedef double float_t;
typedef double double_t;
#else
typedef long double float_t;
typedef long double double_t;
#endif

#define INFINITY __builtin_inff()
#define NAN __builtin_nanf("")
#define isnan(x) __builtin_isnan(x)
#define M_PI_2 1.57079632679489661923

float sinf(float);
float cosf(float);
void sincosf(float, float *, float *);
float tanf(float);
float atanf(float);
float atan2f(float, float);
float acosf(float);
float asinf(float);
float expf(float);
float powf(float, float);
float logf(float);
double sin(double);
double cos(double);

/* Exact operations: every correct implementation gives the same bits, so the compiler's own (an
 * instruction where there is one) or the host library's will do. */
#define fabsf(x) __builtin_fabsf(x)
#define sqrtf(x) __builtin_sqrtf(x)
#define sqrt(x) __builtin_sqrt(x)
#define floor(x) __builtin_floor(x)
double scalbn(double, int);

#endif
