// Option types: string parameters with a fixed list of valid texts and a
// default.  The valid list is one text in which every entry is followed by
// a double quote; values are compared with it without regard to case.
//
//   ZQ_OPTION_TYPE(ZQ_FLOWTYPE, "Mass\"Mole\"", "Mass")
//
// declares the class ZQ_FLOWTYPE.  Its valid-list and default values are
// built at the first call and shared by all its instances.
#pragma once
#include "platform/zek/zek_types.h"

template <class Self>
class ZQ_OptionType : public ZQ_STRINGPARAMETER {
 public:
  const ZQ_Value* ZQ_DefaultVALUE() const override {
    static const ZQ_Value value(KRValue(Self::kDefault));
    return &value;
  }
  const ZQ_Value* ZQ_DefaultVALID() const override {
    static const ZQ_StrSetValue set(Self::kValid);
    static const ZQ_Value value(set);
    return &value;
  }

 protected:
  ZQ_OptionType() : ZQ_STRINGPARAMETER(false) {}
};

#define ZQ_OPTION_TYPE(NAME, VALID, DEFAULT)                                   \
  class NAME : public ZQ_OptionType<NAME> {                                    \
   public:                                                                     \
    static constexpr const char* kValid = VALID;                               \
    static constexpr const char* kDefault = DEFAULT;                           \
    explicit NAME(bool construct = true) {                                     \
      if (construct) InitializeSystemAttributes();                             \
    }                                                                          \
    NAME& operator*() { return *this; }                                        \
  };
