#pragma once

#include <QString>

#include <memory>

class TDataConvertController;
class TDestController;
class TDestSetContainController;
class TFileExportController;
class TItemMapDestColumnController;
class TItemMapFiledsConfigColumnController;
class TItemMapSourceColumnController;
class TPartUIPackage;
class TSourceController;
class TSourceUIPackage;

// What the parts of a wizard make of their item type: the sub-parts of a
// set, a file destination or an item map, which the product registers by
// item type. The session object factory answers it; the parts ask through
// this interface, so they need not know the factory that also makes them.
class IConvertPartFactory {
public:
    virtual ~IConvertPartFactory() = default;
    virtual std::unique_ptr<TSourceUIPackage> NewSourceUIPackage(const QString& sourceType) = 0;
    virtual std::unique_ptr<TSourceController> NewSourceController(const QString& sourceType) = 0;
    virtual std::unique_ptr<TPartUIPackage> NewSourceSetChoiceUIPackage(const QString& sourceType) = 0;
    virtual std::unique_ptr<TDataConvertController> NewSourceSetChoiceController(const QString& sourceType) = 0;
    virtual std::unique_ptr<TDestController> NewDestController(const QString& destType) = 0;
    virtual std::unique_ptr<TPartUIPackage> NewDestSetContainUIPackage(const QString& destType) = 0;
    virtual std::unique_ptr<TDestSetContainController> NewDestSetContainController(const QString& destType) = 0;
    // The format part of a file or folder destination.
    virtual std::unique_ptr<TPartUIPackage> NewFileExportUIPackage(const QString& destType) = 0;
    virtual std::unique_ptr<TFileExportController> NewFileExportController(const QString& destType) = 0;
    // The product's columns of the many-to-many item map.
    virtual std::unique_ptr<TItemMapSourceColumnController>
    NewItemMapSourceColumnController(const QString& sourceType) = 0;
    virtual std::unique_ptr<TItemMapDestColumnController> NewItemMapDestColumnController(const QString& destType) = 0;
    virtual std::unique_ptr<TItemMapFiledsConfigColumnController>
    NewItemMapFiledsConfigColumnController(const QString& destType) = 0;
    // The field-map grid shows its NULLIF column.
    virtual bool ShowNullIfColumn() = 0;
};

// The process's session object factory as the maker of parts; none while no
// factory is set.
IConvertPartFactory* PartFactory();
// PartFactory(); raises "SessionObjectFactory not create." when none is set.
IConvertPartFactory& GetPartFactory();
