#pragma once
// The client-services library is built with hidden visibility; its classes and the few
// functions other modules use are marked.
#define TAVRIN_EXPORT __attribute__((visibility("default")))
#define TAVRIN_API TAVRIN_EXPORT
