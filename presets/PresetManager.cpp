#include "PresetManager.h"

#include "FileLock.h"
#include "FileNameText.h"
#include "LegacyPresetImport.h"
#include "PresetFileReader.h"
#include "PresetFileText.h"
#include "PresetFileWriter.h"
#include "PresetPaths.h"
#include "engine/NumberText.h"
#include "engine/ParameterLayout.h"
#include "engine/state/ParameterTrees.h"

#include <BinaryData.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

namespace
{
// Set by the first store of the process that installs the factory presets.
std::atomic<juce::uint8> factoryPresetsInstalled { 0 };

constexpr const char* makerFolderName = "KyvDSP";
constexpr const char* factoryFolderName = "Factory";
constexpr const char* userFolderName = "User";
constexpr const char* defaultPresetFileName = "Default.kyv";
constexpr const char* isStateAProperty = "isStateA";
constexpr int maxPresetNameLength = 64;

juce::File makePresetsFolder (const juce::File& userDataFolder, const juce::String& productName)
{
    if (userDataFolder == juce::File())
        return {};

    return userDataFolder.getChildFile (makerFolderName).getChildFile (productName).getChildFile ("Presets");
}

juce::String withoutPresetExtension (const juce::String& text)
{
    return text.endsWithIgnoreCase (PresetPaths::presetExtension) ? text.dropLastCharacters (4) : text;
}

bool createFolder (const juce::File& folder)
{
    return folder.isDirectory() || (folder.createDirectory().wasOk() && folder.isDirectory());
}

constexpr const char* importRecordFileName = ".imported-presets";
constexpr const char* importLockFileName = ".import-lock";
constexpr const char* importMarkFileName = ".import-under-way";

// A start waits no longer than a host's message thread may stall for it: one kept
// waiting longer (another process importing, stopped or hung while it holds the
// lock) imports nothing and leaves it to a later start. Nothing is lost meanwhile:
// the list shows each earlier preset that is not recorded from its own folder.
constexpr juce::uint32 maxImportWaitMilliseconds = 100;

bool isNameCharacterForbidden (juce::juce_wchar c)
{
    return c < 0x20 || juce::String ("\"*/:<>?\\|").containsChar (c);
}

juce::String withoutTrailingDotsAndSpaces (juce::String text)
{
    text = text.trim();

    while (text.endsWithChar ('.') || text.endsWithChar (' '))
        text = text.dropLastCharacters (1);

    return text.trim();
}

juce::String userPresetId (const juce::String& cleanName)
{
    return juce::String (userFolderName) + "/" + cleanName;
}

bool isUnusableName (const juce::String& text)
{
    return text.isEmpty() || text == "." || text == "..";
}

bool isReservedDeviceName (const juce::String& name)
{
    const auto base = name.upToFirstOccurrenceOf (".", false, false).toUpperCase();

    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;

    return base.length() == 4 && (base.startsWith ("COM") || base.startsWith ("LPT")) && juce::CharacterFunctions::isDigit (base[3]) && base[3] != '0';
}

// The number a value text stands for, or nothing when it is empty or not finite.
std::optional<float> readParamValue (const juce::ValueTree& param)
{
    const auto text = param.getProperty ("value").toString().trim();

    if (text.isEmpty())
        return std::nullopt;

    const auto value = (float) NumberText::readLeadingNumber (text);
    return std::isfinite (value) ? std::optional<float> (value) : std::nullopt;
}

bool holdsNonFiniteValue (const juce::ValueTree& tree)
{
    juce::Array<juce::ValueTree> params;
    PresetManager::collectParamTrees (tree, params);

    for (const auto& param : params)
        if (param.getProperty ("value").toString().trim().isNotEmpty() && ! readParamValue (param).has_value())
            return true;

    return false;
}
} // namespace

//==============================================================================
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parametersToUse, const juce::String& productNameToUse)
    : PresetManager (parametersToUse,
                     productNameToUse,
                     juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory),
                     juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory))
{
}

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parametersToUse,
                              const juce::String& productNameToUse,
                              const juce::File& userApplicationDataFolder,
                              const juce::File& commonApplicationDataFolder)
    : presetsFolder (makePresetsFolder (userApplicationDataFolder, productNameToUse))
    , productName (productNameToUse)
    , parameters (parametersToUse)
    , userDataFolder (userApplicationDataFolder)
    , commonDataFolder (commonApplicationDataFolder)
{
    if (presetsFolder == juce::File())
        return;

    presetsFolder.createDirectory();
    presetsFolder.getChildFile (factoryFolderName).createDirectory();
    presetsFolder.getChildFile (userFolderName).createDirectory();

    importLegacyPresets();
    installFactoryPresets();
}

PresetManager::~PresetManager() = default;

//==============================================================================
juce::Array<juce::File> PresetManager::findLegacyPresetFolders() const
{
    juce::StringArray productFolders;

    if (! productName.equalsIgnoreCase ("ZRX"))
        productFolders.add ("ZRX");

    productFolders.addIfNotAlreadyThere ("KyvDSP ZRX");

    juce::Array<juce::File> result;

    for (const auto& dataFolder : { userDataFolder, commonDataFolder })
    {
        if (dataFolder == juce::File())
            continue;

        for (const auto& productFolder : productFolders)
        {
            const auto candidate = dataFolder.getChildFile (makerFolderName).getChildFile (productFolder).getChildFile ("Presets");

            const auto isSameFolder = [&candidate] (const juce::File& other)
            { return candidate.getFullPathName().equalsIgnoreCase (other.getFullPathName()); };

            if (candidate.isDirectory() && ! isSameFolder (presetsFolder) && std::none_of (result.begin(), result.end(), isSameFolder))
                result.add (candidate);
        }
    }

    return result;
}

// Processes that start together import in turn, each from the record the one
// before it wrote, so that every key whose file arrived stays in the record.
void PresetManager::importLegacyPresets()
{
    const auto legacyFolders = findLegacyPresetFolders();

    if (legacyFolders.isEmpty())
        return;

    const FileLock turn (PresetPaths::childInside (presetsFolder, importLockFileName), maxImportWaitMilliseconds);

    if (! turn.isHeld())
        return;

    // An import that a crash ended left temporaries, which only an import makes
    // (hence under the lock); after an import that ended well no folder is read.
    const auto mark = PresetPaths::childInside (presetsFolder, importMarkFileName);
    NewFileBatch::removeTemporariesLeftBy (mark, presetsFolder);

    auto imported = readImportedLegacyPresets();
    LegacyPresetImport import (imported, mark);

    for (const auto& legacyFolder : legacyFolders)
    {
        importLegacyUserPresets (legacyFolder, import);
        importLegacyTopLevelPresets (legacyFolder, import);
    }

    // Without its record (a full disk) the import is undone, to be made again at
    // the next start that can write it: the earlier presets stay listed meanwhile.
    if (import.finish() && ! ImportRecord::write (importRecordFile(), imported))
        import.removePlacedCopies();
}

// Each earlier preset arrives under the text of its path, written as UTF-8. A path
// that is no UTF-8 reads as another path's text: the file named by that text
// itself takes the target, whichever the folder lists first, and the other stays
// listed from its own folder under its own bytes.
void PresetManager::importLegacyUserPresets (const juce::File& legacyFolder, LegacyPresetImport& import) const
{
    const auto earlierFolder = PresetPaths::filesystemPathOf (legacyFolder);
    const auto source = PresetPaths::filesystemPathOf (legacyFolder.getChildFile (userFolderName));
    const auto target = presetsFolder.getChildFile (userFolderName);

    for (const auto& presetFile : PresetPaths::findPresetFiles (source, true))
    {
        const auto file = presetFile.path();
        const auto key = importKeyFor (file, earlierFolder);

        if (key.empty() || import.isRecorded (key))
            continue;

        const auto relativeBytes = PresetPaths::relativeBytes (file.native(), source.native()).value_or (std::string());
        const auto relativePath = FileNameText::textOfBytes (relativeBytes);

        if (relativePath.isEmpty() || ! PresetPaths::isPlainRelativePath (relativePath))
            continue;

        if (FileNameText::isUtf8Bytes (relativeBytes))
            import.offer (key, file, PresetPaths::childInside (target, relativePath));
        else
            import.offerAfterOthers (key, file, PresetPaths::childInside (target, relativePath));
    }
}

void PresetManager::importLegacyTopLevelPresets (const juce::File& legacyFolder, LegacyPresetImport& import) const
{
    const auto earlierFolder = PresetPaths::filesystemPathOf (legacyFolder);

    for (const auto& presetFile : PresetPaths::findPresetFiles (earlierFolder, false))
    {
        const auto file = presetFile.path();
        const auto key = importKeyFor (file, earlierFolder);

        if (key.empty() || import.isRecorded (key))
            continue;

        const auto name = withoutPresetExtension (FileNameText::textOf (file.filename()));
        const auto clean = sanitisePresetName (name);

        if (clean.isEmpty())
            continue;

        const auto target = PresetPaths::childInside (presetsFolder, clean + PresetPaths::presetExtension);

        // A name that needs no cleaning takes its own target before any name that
        // cleans to it, so that each of the two keeps an id of its own; a name that
        // is no UTF-8 needed its text made.
        if (clean == name && FileNameText::isUtf8 (file.filename()))
            import.offer (key, file, target);
        else
            import.offerAfterOthers (key, file, target);
    }
}

std::string PresetManager::importKeyFor (const std::filesystem::path& legacyFile, const std::filesystem::path& legacyFolder)
{
    return PresetPaths::relativeBytes (legacyFile.native(), legacyFolder.native()).value_or (std::string());
}

juce::File PresetManager::importRecordFile() const
{
    return PresetPaths::childInside (presetsFolder, importRecordFileName);
}

PresetManager::ImportedPresets PresetManager::readImportedLegacyPresets() const
{
    return ImportRecord::read (importRecordFile());
}

//==============================================================================
juce::File PresetManager::resolvePresetFile (const juce::String& id) const
{
    // A file's name may begin or end with white space: trimmed, its id would name
    // its namesake's file.
    if (id != id.trim())
        if (const auto exact = findPresetFile (id); exact.has_value() && FileNameText::isUtf8 (*exact))
            return juce::File (FileNameText::textOf (*exact));

    auto text = id.trim().replaceCharacter ('\\', '/');

    if (text.endsWithIgnoreCase (PresetPaths::presetExtension))
        text = text.dropLastCharacters (4).trim();

    while (text.startsWithChar ('/'))
        text = text.substring (1);

    return lookUpPresetFile (text);
}

PresetManager::PresetLookup PresetManager::lookUpPreset (const juce::String& id) const
{
    if (id.isEmpty())
        return {};

    // As the list takes files: the same path in a later folder is the earlier
    // one's twin, and an earlier folder's preset that was imported is listed as its
    // copy alone. Two listed files that read alike leave the id to neither.
    const auto relativeText = id + PresetPaths::presetExtension;
    auto folders = findLegacyPresetFolders();
    folders.insert (0, presetsFolder);

    std::optional<std::filesystem::path> listed;
    std::set<std::string> listedPaths;
    std::optional<ImportRecord::Keys> imported;

    for (int i = 0; i < folders.size(); ++i)
    {
        const auto folder = PresetPaths::filesystemPathOf (folders[i]);

        for (const auto& file : PresetPaths::findFilesByText (folder, relativeText))
        {
            const auto path = importKeyFor (file, folder);

            if (i > 0 && ! imported.has_value())
                imported = readImportedLegacyPresets();

            if ((i > 0 && imported->count (path) > 0) || ! listedPaths.insert (path).second)
                continue;

            if (listed.has_value())
                return { std::nullopt, true };

            listed = file;
        }
    }

    return { listed };
}

std::optional<std::filesystem::path> PresetManager::findPresetFile (const juce::String& id) const
{
    return lookUpPreset (id).file;
}

juce::String PresetManager::trimPresetName (const juce::String& name) const
{
    const auto trimmed = name.trim();

    if (trimmed == name)
        return name;

    const auto lookup = lookUpPreset (name);
    return lookup.file.has_value() || lookup.isShared ? name : trimmed;
}

juce::File PresetManager::lookUpPresetFile (const juce::String& relativeId) const
{
    if (relativeId.isEmpty() || ! PresetPaths::isPlainRelativePath (relativeId))
        return {};

    const auto fileName = relativeId + PresetPaths::presetExtension;

    if (! relativeId.containsChar ('/'))
    {
        for (const auto& candidate : { PresetPaths::childInside (presetsFolder, juce::String (userFolderName) + "/" + fileName),
                                       PresetPaths::childInside (presetsFolder, fileName) })
            if (PresetPaths::existsAsFile (candidate))
                return candidate;

        if (const auto legacyFile = findInLegacyFolders (fileName, true); legacyFile != juce::File())
            return legacyFile;

        return PresetPaths::childInside (presetsFolder, fileName);
    }

    const auto candidate = PresetPaths::childInside (presetsFolder, fileName);

    if (candidate == juce::File() || PresetPaths::existsAsFile (candidate))
        return candidate;

    if (const auto legacyFile = findInLegacyFolders (fileName, false); legacyFile != juce::File())
        return legacyFile;

    return candidate;
}

juce::File PresetManager::findInLegacyFolders (const juce::String& relativePath, bool searchUserFolderFirst) const
{
    for (const auto& legacyFolder : findLegacyPresetFolders())
    {
        if (searchUserFolderFirst)
            if (const auto file = PresetPaths::childInside (legacyFolder, juce::String (userFolderName) + "/" + relativePath);
                PresetPaths::existsAsFile (file))
                return file;

        if (const auto file = PresetPaths::childInside (legacyFolder, relativePath); PresetPaths::existsAsFile (file))
            return file;
    }

    return {};
}

juce::File PresetManager::fileForPresetId (juce::String id) const
{
    id = withoutPresetExtension (id.trim()).replaceCharacter ('\\', '/');

    while (id.startsWithChar ('/'))
        id = id.substring (1);

    if (id.isEmpty() || ! PresetPaths::isPlainRelativePath (id))
        return {};

    if (! (id.startsWithIgnoreCase ("Factory/") || id.startsWithIgnoreCase ("User/")))
        return {};

    return PresetPaths::childInside (presetsFolder, id + PresetPaths::presetExtension);
}

juce::String PresetManager::sanitisePresetName (const juce::String& name)
{
    const auto trimmed = withoutPresetExtension (name.trim()).trim();

    if (trimmed.isEmpty())
        return {};

    juce::String cleaned;
    bool lastWasSpace = false;

    for (auto c : trimmed)
    {
        if (isNameCharacterForbidden (c))
            c = ' ';

        const auto isSpace = juce::CharacterFunctions::isWhitespace (c);

        if (! (isSpace && lastWasSpace))
            cleaned += isSpace ? juce::juce_wchar (' ') : c;

        lastWasSpace = isSpace;
    }

    cleaned = withoutTrailingDotsAndSpaces (cleaned);

    if (isUnusableName (cleaned))
        return {};

    // At most 64 characters, and few enough bytes for the name with its extension
    // to be a file name; the save writes the file under this very name.
    const auto maxNameBytes = PresetPaths::maxFileNameBytes - (int) juce::String (PresetPaths::presetExtension).getNumBytesAsUTF8();

    if (cleaned.length() > maxPresetNameLength || (int) cleaned.getNumBytesAsUTF8() > maxNameBytes)
    {
        cleaned = withoutTrailingDotsAndSpaces (PresetPaths::withinUtf8Bytes (cleaned.substring (0, maxPresetNameLength), maxNameBytes));

        if (isUnusableName (cleaned))
            return {};
    }

    // A clean name never ends in the extension ("Lead.kyv.kyv", "Lead.kyv."):
    // ids are read with the extension taken off, so such a name would stand for
    // another file than its own. Cleaning a clean name therefore changes nothing.
    if (cleaned.endsWithIgnoreCase (PresetPaths::presetExtension))
        return sanitisePresetName (cleaned);

    return isReservedDeviceName (cleaned) ? juce::String() : cleaned;
}

juce::File PresetManager::getUserPresetFile (const juce::String& name) const
{
    const auto clean = sanitisePresetName (name);
    return clean.isEmpty() ? juce::File() : fileForPresetId (userPresetId (clean));
}

PresetManager::UserPresetTarget PresetManager::findUserPresetTarget (const juce::String& name, const std::filesystem::path& loadedFile) const
{
    const auto clean = sanitisePresetName (name);
    const auto ownFile = getUserPresetFile (clean);

    if (clean.isEmpty() || ownFile == juce::File())
        return {};

    const auto id = userPresetId (clean);
    const auto own = PresetPaths::filesystemPathOf (ownFile);
    const auto isInUserFolder = [&own] (const std::filesystem::path& file)
    { return file.parent_path().native() == own.parent_path().native(); };

    const auto readsAsOwn = [&own] (const std::filesystem::path& file)
    { return FileNameText::textOf (file.filename()) == FileNameText::textOf (own.filename()); };

    if (PresetPaths::isRegularFile (loadedFile) && isInUserFolder (loadedFile) && readsAsOwn (loadedFile))
        return { id, loadedFile };

    // Another preset of the name is replaced only when it alone has the name: the
    // overwrite question could not tell the user which of two it meant.
    const auto named = lookUpPreset (id);

    if (named.isShared)
        return { id, {}, true };

    if (named.file.has_value() && isInUserFolder (*named.file))
        return { id, *named.file };

    return { id, own };
}

//==============================================================================
bool PresetManager::isInsidePresetFolders (const std::filesystem::path& file) const
{
    auto folders = findLegacyPresetFolders();
    folders.insert (0, presetsFolder);

    return std::any_of (folders.begin(), folders.end(), [&file] (const juce::File& folder)
                        { return folder != juce::File() && PresetPaths::relativeBytes (file.native(), PresetPaths::filesystemPathOf (folder).native()).has_value(); });
}

bool PresetManager::loadPresetFile (const juce::File& file)
{
    return file != juce::File() && loadPresetFile (PresetPaths::filesystemPathOf (file));
}

bool PresetManager::loadPresetFile (const std::filesystem::path& file)
{
    if (! PresetPaths::isRegularFile (file))
        return false;

    const auto xml = PresetFileReader::readDocument (file);

    if (xml == nullptr)
        return false;

    auto tree = juce::ValueTree::fromXml (*xml);

    if (! tree.isValid())
        return false;

    const auto stateType = parameters.state.getType();

    if (tree.getType() != stateType)
    {
        // Presets of other versions are trusted only where the store keeps them.
        if (! isInsidePresetFolders (file))
            return false;

        juce::ValueTree reRooted (stateType);
        reRooted.copyPropertiesFrom (tree, nullptr);

        for (const auto& child : tree)
            reRooted.appendChild (child.createCopy(), nullptr);

        tree = reRooted;
    }

    tree.removeProperty (isStateAProperty, nullptr);

    // A file that names parameters but gives them no usable number is broken, and
    // must not reset everything to the defaults either.
    if (applyPresetValues (tree))
        return true;

    if (holdsNonFiniteValue (tree))
        return false;

    addParamIfMissing (tree, ParameterIds::tonePost, 0.0f);
    ParameterTrees::readValuesAsNumbers (tree);
    ParameterTrees::giveEveryParameterAValue (tree, parameters);
    parameters.replaceState (tree);
    return true;
}

bool PresetManager::applyPresetValues (const juce::ValueTree& tree)
{
    juce::Array<juce::ValueTree> params;
    collectParamTrees (tree, params);

    bool anyApplied = false;
    bool mentionsTonePost = false;

    for (const auto& param : params)
    {
        const auto id = param.getProperty ("id").toString().trim();

        if (id.isEmpty())
            continue;

        if (id == ParameterIds::tonePost)
            mentionsTonePost = true;

        auto* parameter = parameters.getParameter (id);
        const auto value = readParamValue (param);

        if (parameter == nullptr || ! value.has_value())
            continue;

        // Set on the parameter itself: the store's tree takes parameter changes on a
        // timer, so a value equal to what the tree still holds would be lost there.
        if (const auto normalised = parameter->convertTo0to1 (*value); ! juce::exactlyEqual (parameter->getValue(), normalised))
            parameter->setValueNotifyingHost (normalised);

        anyApplied = true;
    }

    if (anyApplied && ! mentionsTonePost)
    {
        if (auto* tonePost = parameters.getParameter (ParameterIds::tonePost))
        {
            const auto& range = tonePost->getNormalisableRange();
            tonePost->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (0.0f)));
        }
    }

    return anyApplied;
}

void PresetManager::collectParamTrees (const juce::ValueTree& tree, juce::Array<juce::ValueTree>& out)
{
    if (tree.hasType ("PARAM"))
        out.add (tree);

    for (const auto& child : tree)
        collectParamTrees (child, out);
}

bool PresetManager::containsParamWithId (const juce::ValueTree& tree, const juce::String& id)
{
    if (tree.hasType ("PARAM") && tree.getProperty ("id").toString() == id)
        return true;

    for (const auto& child : tree)
        if (containsParamWithId (child, id))
            return true;

    return false;
}

void PresetManager::addParamIfMissing (juce::ValueTree& tree, const juce::String& id, float value)
{
    if (containsParamWithId (tree, id))
        return;

    juce::ValueTree param ("PARAM");
    param.setProperty ("id", id, nullptr);
    param.setProperty ("value", (double) value, nullptr);
    tree.appendChild (param, nullptr);
}

//==============================================================================
PresetSaveResult PresetManager::saveUserPreset (const juce::String& name, juce::String& savedId, juce::File& savedFile)
{
    savedId.clear();
    savedFile = juce::File();

    const auto clean = sanitisePresetName (name);

    if (clean.isEmpty())
        return { PresetSaveStatus::invalidName, "Preset name cannot be empty." };

    // Without an application-data folder there is nowhere to save to.
    if (presetsFolder == juce::File())
        return { PresetSaveStatus::folderError, "Failed to create preset parent directory." };

    // The file of the clean name's own bytes, whatever else reads alike.
    const auto target = getUserPresetFile (clean);

    if (target == juce::File())
        return { PresetSaveStatus::invalidName, "Invalid user preset path." };

    std::filesystem::path written;
    auto result = saveUserPreset ({ userPresetId (clean), PresetPaths::filesystemPathOf (target) }, savedId, written);

    if (result.wasOk())
        savedFile = target;

    return result;
}

PresetSaveResult PresetManager::saveUserPreset (const UserPresetTarget& target, juce::String& savedId, std::filesystem::path& savedFile)
{
    savedId.clear();
    savedFile.clear();

    if (presetsFolder == juce::File())
        return { PresetSaveStatus::folderError, "Failed to create preset parent directory." };

    // Only a file of the user folder is written, and never one of two namesakes.
    const auto userFolder = PresetPaths::filesystemPathOf (presetsFolder.getChildFile (userFolderName));

    if (target.id.isEmpty() || target.isShared || target.file.parent_path().native() != userFolder.native())
        return { PresetSaveStatus::invalidName, "Invalid user preset path." };

    if (auto result = writeStateToPresetFile (target.file); ! result.wasOk())
        return result;

    if (! PresetPaths::hasContent (target.file))
        return { PresetSaveStatus::commitError, "Preset file missing after save." };

    savedId = target.id;
    savedFile = target.file;
    return { PresetSaveStatus::ok, {} };
}

PresetSaveResult PresetManager::preparePresetTarget (const juce::File& target) const
{
    if (target == juce::File())
        return { PresetSaveStatus::folderError, "Failed to create preset parent directory." };

    return preparePresetTarget (PresetPaths::filesystemPathOf (target));
}

// The target's name may be bytes that are no UTF-8; its folder is one of the
// store's, whose path is text.
PresetSaveResult PresetManager::preparePresetTarget (const std::filesystem::path& target) const
{
    const auto parentPath = target.parent_path();

    if (target.empty() || ! FileNameText::isUtf8 (parentPath))
        return { PresetSaveStatus::folderError, "Failed to create preset parent directory." };

    const juce::File parent (FileNameText::textOf (parentPath));

    if (! createFolder (parent))
        return { PresetSaveStatus::folderError, "Failed to create preset parent directory." };

    const auto writable = PresetPaths::existsAsFile (target) ? PresetPaths::hasWriteAccess (target) : parent.hasWriteAccess();

    if (! writable)
        return { PresetSaveStatus::noWriteAccess, "Write access denied for preset target." };

    return { PresetSaveStatus::ok, {} };
}

PresetSaveResult PresetManager::writeStateToPresetFile (const juce::File& target)
{
    if (target == juce::File())
        return { PresetSaveStatus::folderError, "Failed to create preset parent directory." };

    return writeStateToPresetFile (PresetPaths::filesystemPathOf (target));
}

PresetSaveResult PresetManager::writeStateToPresetFile (const std::filesystem::path& target)
{
    if (auto result = preparePresetTarget (target); ! result.wasOk())
        return result;

    // What the plug-in itself writes: its parameters and the filter-encoding
    // marker. Whatever else a loaded file brought into the state (unknown entries,
    // notes, isStateA) stays out, so no save can grow past what the reader takes.
    auto copy = parameters.copyState();
    ParameterTrees::keepSlotContent (copy);

    const auto text = PresetFileText::write (copy);

    if (! text.has_value())
        return { PresetSaveStatus::serialiseError, "Could not serialise preset state." };

    switch (PresetFileWriter::replaceFileContent (target, text->getData(), text->getSize(), { 32768, false }))
    {
        case PresetFileWriter::Outcome::openFailed:
            return { PresetSaveStatus::temporaryFileError, "Failed to open temporary preset file." };
        case PresetFileWriter::Outcome::writeFailed:
            return { PresetSaveStatus::writeError, "Failed while writing temporary preset file." };
        case PresetFileWriter::Outcome::replaceFailed:
            return { PresetSaveStatus::commitError, "Failed to replace preset target with temporary file." };
        case PresetFileWriter::Outcome::written:
            break;
    }

    if (! PresetPaths::hasContent (target))
        return { PresetSaveStatus::commitError, "Preset file missing after commit." };

    return { PresetSaveStatus::ok, {} };
}

//==============================================================================
void PresetManager::installFactoryPresets()
{
    if (presetsFolder == juce::File())
        return;

    juce::uint8 notYetInstalled = 0;

    if (! factoryPresetsInstalled.compare_exchange_strong (notYetInstalled, 1))
        return;

    const auto factoryFolder = presetsFolder.getChildFile (factoryFolderName);

    if (! createFolder (factoryFolder))
        return;

    juce::StringArray fileNames { defaultPresetFileName };

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto fileName = juce::String::fromUTF8 (BinaryData::originalFilenames[i])
                                  .fromLastOccurrenceOf ("/", false, false)
                                  .fromLastOccurrenceOf ("\\", false, false);

        if (fileName.isNotEmpty() && fileName.endsWithIgnoreCase (PresetPaths::presetExtension))
            fileNames.addIfNotAlreadyThere (fileName);
    }

    for (const auto& fileName : fileNames)
    {
        const auto target = PresetPaths::childInside (factoryFolder, fileName);
        const auto overwrite = fileName.equalsIgnoreCase (defaultPresetFileName);

        if (! installFactoryPresetFile (juce::String (factoryFolderName) + "/" + fileName, target, overwrite))
            installFactoryPresetFile (fileName, target, overwrite);
    }
}

juce::String PresetManager::resourceNameForFile (const juce::String& fileName)
{
    return fileName.replaceCharacters (". /\\", "____");
}

bool PresetManager::installFactoryPresetFile (const juce::String& resourceFileName, const juce::File& target, bool overwrite)
{
    if (target == juce::File())
        return false;

    if (! overwrite && PresetPaths::existsAsFile (target))
        return true;

    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceNameForFile (resourceFileName).toRawUTF8(), size);

    if (data == nullptr || size <= 0 || ! createFolder (target.getParentDirectory()))
        return false;

    const auto& accessProbe = PresetPaths::existsAsFile (target) ? target : target.getParentDirectory();

    if (! accessProbe.hasWriteAccess())
        return false;

    const auto outcome = PresetFileWriter::replaceFileContent (target, data, (size_t) size, { 8192, true });
    return outcome == PresetFileWriter::Outcome::written && PresetPaths::existsAsFile (target) && target.getSize() > 0;
}
