// TOPICSMITH_SANITIZED is 1 in a build with the address or undefined-behaviour
// sanitizers, where time and memory say little about the code itself.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TOPICSMITH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define TOPICSMITH_SANITIZED 1
#endif
#endif
#ifndef TOPICSMITH_SANITIZED
#define TOPICSMITH_SANITIZED 0
#endif
