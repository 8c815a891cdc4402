#pragma once
// Field reflection: one declaration per class serves by-name field access, the JSON text of save
// files and the loading of scene and template documents.
//
// Usage: put ENGINE_REFLECT inside the class, after the fields, naming the class, its full name
// as the system knows it, its base, then its authored fields in declaration order. The base's
// fields come first automatically when the base is reflected too.
//
//     class GunSO : public Vexlo::BaseScriptableObject {
//     public:
//         int damage = 10;
//         float fireRate = 0.5f;
//         engine::Ref<engine::Prefab> bulletPrefab;
//         ENGINE_REFLECT(GunSO, "VexloCore.GunSO", Vexlo::BaseScriptableObject, damage, fireRate, bulletPrefab)
//     };
//
//     class Joystick : public engine::Component {            // a component: documents set its fields
//         float _handleRange = 1.0f;                          // private fields work too
//     public:
//         ENGINE_REFLECT(Joystick, "Vexlo.Joystick", engine::Component, _handleRange)
//     };
//
//     struct RangedFloat {                                    // a plain record used as a field
//         float minValue = 0, maxValue = 1;
//         ENGINE_REFLECT_STRUCT(RangedFloat, "Vexlo.RangedFloat", minValue, maxValue)
//     };
//
// The class must derive from engine::Object, whose virtual accessors the macro overrides. A base
// whose name has a comma (a template) needs an alias first: `using Base = SingletonDontDestroy<X>;`.
// Reflected classes register by full name (TypeRegistry), so documents can create components
// and data assets by that name. Field kinds: see FieldTraits.h.
//
// By-name access (engine::getField / setField) throws FieldError for a name that is not a
// reflected field of the object's class, and for a value of the wrong kind.

#include "engine/reflect/Json.h"
#include "engine/reflect/TypeInfo.h"

// Applies `macro` to each remaining argument (up to 256 of them).
#define ENGINE_REFLECT_PARENS ()
#define ENGINE_REFLECT_EXPAND(...) ENGINE_REFLECT_EXPAND3(ENGINE_REFLECT_EXPAND3(ENGINE_REFLECT_EXPAND3(ENGINE_REFLECT_EXPAND3(__VA_ARGS__))))
#define ENGINE_REFLECT_EXPAND3(...) ENGINE_REFLECT_EXPAND2(ENGINE_REFLECT_EXPAND2(ENGINE_REFLECT_EXPAND2(ENGINE_REFLECT_EXPAND2(__VA_ARGS__))))
#define ENGINE_REFLECT_EXPAND2(...) ENGINE_REFLECT_EXPAND1(ENGINE_REFLECT_EXPAND1(ENGINE_REFLECT_EXPAND1(ENGINE_REFLECT_EXPAND1(__VA_ARGS__))))
#define ENGINE_REFLECT_EXPAND1(...) __VA_ARGS__
#define ENGINE_REFLECT_FOR_EACH(macro, ...) __VA_OPT__(ENGINE_REFLECT_EXPAND(ENGINE_REFLECT_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ENGINE_REFLECT_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(ENGINE_REFLECT_FOR_EACH_AGAIN ENGINE_REFLECT_PARENS(macro, __VA_ARGS__))
#define ENGINE_REFLECT_FOR_EACH_AGAIN() ENGINE_REFLECT_FOR_EACH_STEP

#define ENGINE_REFLECT_FIELD(member) builder.field(#member, &ReflectedSelf::member);

#define ENGINE_REFLECT_STATIC_PART(Cls, fullName, Base, ...)                                          \
public:                                                                                             \
    using ReflectedSelf = Cls;                                                                      \
    static const ::engine::TypeInfo& staticType() {                                                 \
        static const ::engine::TypeInfo& type = ::engine::reflect_detail::buildType<Cls, Base>(     \
            fullName, [](::engine::TypeBuilder<Cls>& builder) {                                     \
                (void)builder;                                                                      \
                ENGINE_REFLECT_FOR_EACH(ENGINE_REFLECT_FIELD, __VA_ARGS__)                          \
            });                                                                                     \
        return type;                                                                                \
    }                                                                                               \
                                                                                                    \
private:                                                                                            \
    static inline const ::engine::reflect_detail::AutoRegister<Cls> _reflectedRegistration{};       \
                                                                                                    \
public:

/// Declares the full name, the base and the fields of an engine::Object subclass.
#define ENGINE_REFLECT(Cls, fullName, Base, ...)                                                     \
    ENGINE_REFLECT_STATIC_PART(Cls, fullName, Base, __VA_ARGS__)                                    \
    /** The TypeInfo of the concrete class. */                                                      \
    const ::engine::TypeInfo& reflectedType() const override { return staticType(); }              \
    /** This object as the pointer reflectedType() expects. */                                      \
    const void* reflectedInstance() const override { return static_cast<const Cls*>(this); }       \
    void* reflectedInstance() { return const_cast<void*>(std::as_const(*this).reflectedInstance()); }

/// Declares the full name and the fields of a plain record (no virtual functions, no base).
#define ENGINE_REFLECT_STRUCT(Cls, fullName, ...) ENGINE_REFLECT_STATIC_PART(Cls, fullName, void, __VA_ARGS__)
