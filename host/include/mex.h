/* The embedded host's plug-in interface: the matrix, text, console, error
   and call-back operations that vesk plug-ins use, and nothing more.
   Written for vesk; a plug-in built against this header runs in the
   embedded host (libvesk_host and its loader). */
#ifndef VESK_EMBEDDED_MEX_H
#define VESK_EMBEDDED_MEX_H

#include <stddef.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mxArray_tag mxArray;
typedef size_t mwSize;
typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;
/* Only doubles are made by class here. */
typedef enum { mxDOUBLE_CLASS = 6 } mxClassID;

#define VESK_HOST_API __attribute__((visibility("default")))

VESK_HOST_API size_t mxGetM(const mxArray* a);
VESK_HOST_API size_t mxGetN(const mxArray* a);
VESK_HOST_API double* mxGetPr(const mxArray* a);
VESK_HOST_API double* mxGetPi(const mxArray* a);
VESK_HOST_API double mxGetScalar(const mxArray* a);
VESK_HOST_API bool mxIsChar(const mxArray* a);
VESK_HOST_API bool mxIsDouble(const mxArray* a);
VESK_HOST_API bool mxIsSparse(const mxArray* a);
VESK_HOST_API bool mxIsComplex(const mxArray* a);
VESK_HOST_API bool mxIsLogical(const mxArray* a);
VESK_HOST_API int mxGetString_700(const mxArray* a, char* buffer, mwSize length);
VESK_HOST_API mxArray* mxCreateDoubleMatrix_700(mwSize m, mwSize n, mxComplexity complexity);
/* An m x n matrix whose elements are left as the memory held them: the
   plug-in writes every one before it returns the matrix. Doubles only
   (another class gives nullptr, as does memory that cannot be had). */
VESK_HOST_API mxArray* mxCreateUninitNumericMatrix(size_t m, size_t n, mxClassID classid, mxComplexity complexity);
VESK_HOST_API mxArray* mxCreateString(const char* text);
VESK_HOST_API mwSize mxGetNumberOfDimensions_700(const mxArray* a);
VESK_HOST_API const mwSize* mxGetDimensions_700(const mxArray* a);
VESK_HOST_API void mxDestroyArray(mxArray* a);

/* Structs and cells. A struct or cell owns the values set into it: they go
   with it when it is destroyed, and a value got from one is not destroyed by
   itself. Element indices are column-major, from 0. */
VESK_HOST_API bool mxIsStruct(const mxArray* a);
VESK_HOST_API bool mxIsCell(const mxArray* a);
VESK_HOST_API size_t mxGetNumberOfElements(const mxArray* a);
VESK_HOST_API int mxGetNumberOfFields(const mxArray* a);
VESK_HOST_API const char* mxGetFieldNameByNumber(const mxArray* a, int field);
VESK_HOST_API int mxGetFieldNumber(const mxArray* a, const char* name);
VESK_HOST_API mxArray* mxGetField(const mxArray* a, mwSize index, const char* name);
VESK_HOST_API mxArray* mxGetFieldByNumber(const mxArray* a, mwSize index, int field);
VESK_HOST_API void mxSetField(mxArray* a, mwSize index, const char* name, mxArray* value);
VESK_HOST_API void mxSetFieldByNumber(mxArray* a, mwSize index, int field, mxArray* value);
VESK_HOST_API mxArray* mxCreateStructMatrix_700(mwSize m, mwSize n, int nfields, const char** names);
VESK_HOST_API mxArray* mxGetCell(const mxArray* a, mwSize index);
VESK_HOST_API void mxSetCell(mxArray* a, mwSize index, mxArray* value);
VESK_HOST_API mxArray* mxCreateCellMatrix_700(mwSize m, mwSize n);
/* A deep copy: its own storage, and copies of what a struct or cell holds. */
VESK_HOST_API mxArray* mxDuplicateArray(const mxArray* a);

VESK_HOST_API int mexPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
VESK_HOST_API void mexErrMsgTxt(const char* message) __attribute__((noreturn));
/* The error with an identifier ("component:mnemonic"); the message is
   formatted as by printf. */
VESK_HOST_API void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...)
    __attribute__((noreturn, format(printf, 2, 3)));
/* The name of the plug-in being called (its file name without extension). */
VESK_HOST_API const char* mexFunctionName(void);
VESK_HOST_API int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[], const char* name);
/* Whether the storage of a matrix is also held by what is not this matrix:
   storage lent by the host's caller that it marked as shared. An in-place
   plug-in refuses to write there. */
VESK_HOST_API bool vesk_host_storage_shared(const mxArray* a);

#define mxGetString mxGetString_700
#define mxCreateDoubleMatrix mxCreateDoubleMatrix_700
#define mxGetNumberOfDimensions mxGetNumberOfDimensions_700
#define mxGetDimensions mxGetDimensions_700
#define mxCreateStructMatrix mxCreateStructMatrix_700
#define mxCreateCellMatrix mxCreateCellMatrix_700

/* The entry point every plug-in defines. */
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

#ifdef __cplusplus
}
#endif

#endif
