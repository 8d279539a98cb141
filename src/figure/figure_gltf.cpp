// The scene records as a tinygltf model, packed into one buffer, written as a
// binary glTF. Images arrive as PNG bytes, so the library's own image code
// (stb) is left out.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include "figure/figure_gltf.h"
#include <tiny_gltf.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <sstream>

namespace {

constexpr int kFloat = TINYGLTF_COMPONENT_TYPE_FLOAT;

// Checks the shape of the bytes: the lead byte tells how many continuation bytes (10xxxxxx) must
// follow. The pair C3 A9 passes, while a lone E9 at the end of a name fails because it announces
// two more.
bool IsUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) return false;
        for (int k = 1; k <= extra; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// JSON strings must be UTF-8: a name that is not is read as Latin-1.
std::string Utf8(const std::string& text) {
    if (IsUtf8(text)) return text;
    std::string out;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // A Latin-1 byte from 0x80 up is its own code point and takes two bytes: E9 becomes C3
            // (C0 with its top two bits, 3) and A9 (80 with its low six, 29).
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Collects the binary data in the model's one buffer and hands out indices: View for a range of
// bytes, Floats and Unsigned for a typed accessor over such a range. The model must outlive it.
// One Packer serves a whole model, because the constructor adds a buffer while View writes to
// buffer 0.
class Packer {
public:
    explicit Packer(tinygltf::Model& model) : model_(model) { model_.buffers.emplace_back(); }

    // A buffer view over the bytes, 4-byte aligned; target 0 for none.
    int View(const void* data, size_t size, int target) {
        // Padding goes in front of the new view and counts in no view's length: after 5 bytes the
        // next view starts at 8. Floats have to start at a multiple of 4, and a PNG of odd length
        // would otherwise shift what follows it.
        std::vector<unsigned char>& bytes = model_.buffers[0].data;
        while (bytes.size() % 4 != 0) bytes.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = bytes.size();
        view.byteLength = size;
        view.target = target;
        const unsigned char* from = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), from, from + size);
        model_.bufferViews.push_back(view);
        return static_cast<int>(model_.bufferViews.size()) - 1;
    }

    // Floats, `width` to an element; with their bounds when `bounded`.
    int Floats(const std::vector<float>& values, int width, int type, bool bounded, int target) {
        tinygltf::Accessor accessor;
        accessor.bufferView = View(values.data(), values.size() * sizeof(float), target);
        accessor.componentType = kFloat;
        accessor.type = type;
        accessor.count = values.size() / width;
        if (bounded) {
            // Starting at the far ends lets the first value set both bounds. They are kept by
            // component, i % width picking x, y or z of a position. WriteGlb has turned NaN away
            // before this, since these comparisons would pass over it unnoticed.
            accessor.minValues.assign(width, std::numeric_limits<double>::max());
            accessor.maxValues.assign(width, std::numeric_limits<double>::lowest());
            for (size_t i = 0; i < values.size(); ++i) {
                double& lo = accessor.minValues[i % width];
                double& hi = accessor.maxValues[i % width];
                lo = std::min(lo, static_cast<double>(values[i]));
                hi = std::max(hi, static_cast<double>(values[i]));
            }
        }
        return Add(accessor);
    }

    // Unsigned integers in the smallest component type that holds them.
    template <class T>
    int Unsigned(const std::vector<T>& values, int width, int type, bool indices) {
        // One component type serves the whole list, so the largest value decides. Joints 0 to 40
        // go into bytes; indices take 16 bits even when they only reach 3, and 32 bits when they
        // reach 70000.
        uint32_t largest = 0;
        for (T v : values) largest = std::max<uint32_t>(largest, v);
        tinygltf::Accessor accessor;
        const int target = indices ? TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER : TINYGLTF_TARGET_ARRAY_BUFFER;
        // Index data may not be bytes here: some readers refuse them.
        if (largest < 256 && !indices) {
            // Narrow's temporary lives until the end of this statement, and View has copied its
            // bytes by then.
            accessor.bufferView = View(Narrow<uint8_t>(values).data(), values.size(), target);
            accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
        } else if (largest < 65536) {
            accessor.bufferView = View(Narrow<uint16_t>(values).data(), values.size() * 2, target);
            accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        } else {
            accessor.bufferView = View(Narrow<uint32_t>(values).data(), values.size() * 4, target);
            accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        }
        accessor.type = type;
        accessor.count = values.size() / width;
        return Add(accessor);
    }

private:
    template <class To, class From>
    static std::vector<To> Narrow(const std::vector<From>& values) {
        return std::vector<To>(values.begin(), values.end());
    }

    int Add(const tinygltf::Accessor& accessor) {
        model_.accessors.push_back(accessor);
        return static_cast<int>(model_.accessors.size()) - 1;
    }

    tinygltf::Model& model_;
};

tinygltf::Value Numbers(const float* values, int count) {
    tinygltf::Value::Array array;
    for (int i = 0; i < count; ++i) array.emplace_back(static_cast<double>(values[i]));
    return tinygltf::Value(array);
}

// Meshes, like materials, images, nodes and skins, are added in the scene's order, so an index
// into a scene list also holds in the written model and nothing needs renumbering.
void AddMeshes(const GltfScene& scene, tinygltf::Model& model, Packer& pack) {
    for (const GltfMesh& source : scene.meshes) {
        tinygltf::Mesh mesh;
        mesh.name = Utf8(source.name);
        for (const GltfPrimitive& p : source.primitives) {
            tinygltf::Primitive primitive;
            primitive.mode = TINYGLTF_MODE_TRIANGLES;
            primitive.material = p.material;
            const int array = TINYGLTF_TARGET_ARRAY_BUFFER;
            // Positions carry bounds because glTF requires min and max on this attribute; the
            // other attributes do without.
            primitive.attributes["POSITION"] = pack.Floats(p.positions, 3, TINYGLTF_TYPE_VEC3, true, array);
            primitive.attributes["NORMAL"] = pack.Floats(p.normals, 3, TINYGLTF_TYPE_VEC3, false, array);
            primitive.attributes["TEXCOORD_0"] = pack.Floats(p.texcoords, 2, TINYGLTF_TYPE_VEC2, false, array);
            // The mesh code fills joints and weights together, so testing one is enough. Without a
            // skin both are empty and both attributes are left out.
            if (!p.joints.empty()) {
                primitive.attributes["JOINTS_0"] = pack.Unsigned(p.joints, 4, TINYGLTF_TYPE_VEC4, false);
                primitive.attributes["WEIGHTS_0"] = pack.Floats(p.weights, 4, TINYGLTF_TYPE_VEC4, false, array);
            }
            primitive.indices = pack.Unsigned(p.indices, 1, TINYGLTF_TYPE_SCALAR, true);
            mesh.primitives.push_back(primitive);
        }
        model.meshes.push_back(mesh);
    }
}

void AddMaterials(const GltfScene& scene, tinygltf::Model& model, Packer& pack) {
    bool specular = false;
    for (const GltfImage& source : scene.images) {
        tinygltf::Image image;
        image.name = Utf8(source.name);
        image.mimeType = "image/png";
        image.bufferView = pack.View(source.png.data(), source.png.size(), 0);
        model.images.push_back(image);
        // There is exactly one texture an image, in the same order, so a material's image index
        // doubles as its texture index below. All of them share sampler 0, added after the loop.
        tinygltf::Texture texture;
        texture.source = static_cast<int>(model.images.size()) - 1;
        texture.sampler = 0;
        model.textures.push_back(texture);
    }
    if (!scene.images.empty()) {
        tinygltf::Sampler sampler;
        sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
        sampler.wrapS = sampler.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
        model.samplers.push_back(sampler);
    }
    for (const GltfMaterial& source : scene.materials) {
        tinygltf::Material material;
        material.name = Utf8(source.name);
        material.pbrMetallicRoughness.baseColorFactor.assign(source.baseColour, source.baseColour + 4);
        material.pbrMetallicRoughness.metallicFactor = source.metallic;
        material.pbrMetallicRoughness.roughnessFactor = source.roughness;
        // An index of -1 means no texture, and the base colour stands alone; otherwise glTF
        // multiplies the two.
        material.pbrMetallicRoughness.baseColorTexture.index = source.image;
        material.emissiveFactor.assign(source.emissive, source.emissive + 3);
        material.alphaMode = source.alpha == GltfAlpha::Blend  ? "BLEND"
                             : source.alpha == GltfAlpha::Mask ? "MASK"
                                                               : "OPAQUE";
        // Only MASK uses a cutoff; 0.5 is glTF's default and has no effect in the other modes.
        material.alphaCutoff = source.alpha == GltfAlpha::Mask ? source.alphaCutoff : 0.5;
        material.doubleSided = source.doubleSided;
        tinygltf::Value::Object extension;
        extension["specularColorFactor"] = Numbers(source.specular, 3);
        material.extensions["KHR_materials_specular"] = tinygltf::Value(extension);
        specular = true;
        model.materials.push_back(material);
    }
    // glTF wants an extension in use named at the top of the file, once however many materials
    // carry it. It is listed as used and not as required, so a reader that does not know it may
    // still open the file.
    if (specular) model.extensionsUsed.push_back("KHR_materials_specular");
}

void AddNodes(const GltfScene& scene, tinygltf::Model& model) {
    static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const GltfNode& source : scene.nodes) {
        tinygltf::Node node;
        node.name = Utf8(source.name);
        // glTF gives a node either a matrix or separate translation and rotation, and a node that
        // an animation moves must have the second form, as the skeleton's joints do.
        if (!source.byMatrix) {
            node.translation.assign(source.translation, source.translation + 3);
            node.rotation.assign(source.rotation, source.rotation + 4);
        } else if (std::memcmp(source.matrix, kIdentity, sizeof kIdentity) != 0) {
            // glTF assumes identity for a node without a matrix, so only other matrices are
            // written. The comparison is by bits: an entry of -0.0 counts as different and the
            // matrix is written out.
            node.matrix.assign(source.matrix, source.matrix + 16);
        }
        node.mesh = source.mesh;
        node.skin = source.skin;
        node.children = source.children;
        model.nodes.push_back(node);
    }
    tinygltf::Scene top;
    top.nodes = scene.roots;
    model.scenes.push_back(top);
    model.defaultScene = 0;
}

// Writes the animations as well. Joints and channel targets are node indices, which hold because
// AddNodes keeps the scene's order.
void AddSkins(const GltfScene& scene, tinygltf::Model& model, Packer& pack) {
    for (const GltfSkin& source : scene.skins) {
        tinygltf::Skin skin;
        skin.name = Utf8(source.name);
        skin.joints = source.joints;
        skin.skeleton = source.skeleton;
        const std::vector<float> matrices(source.inverseBind.begin(), source.inverseBind.end());
        skin.inverseBindMatrices = pack.Floats(matrices, 16, TINYGLTF_TYPE_MAT4, false, 0);
        model.skins.push_back(skin);
    }
    for (const GltfAnimation& source : scene.animations) {
        tinygltf::Animation animation;
        animation.name = Utf8(source.name);
        // All channels of an animation share this one accessor, so each track needs exactly one
        // value a time: 31 times go with 93 floats of translation or 124 of rotation. glTF
        // requires bounds on the times.
        const int times = pack.Floats(source.times, 1, TINYGLTF_TYPE_SCALAR, true, 0);
        for (const GltfChannel& track : source.channels) {
            tinygltf::AnimationSampler sampler;
            sampler.input = times;
            sampler.output = pack.Floats(track.values, track.rotation ? 4 : 3,
                                         track.rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, false, 0);
            // For rotations glTF takes linear to mean spherical interpolation along the shorter
            // arc.
            sampler.interpolation = "LINEAR";
            animation.samplers.push_back(sampler);
            tinygltf::AnimationChannel channel;
            channel.sampler = static_cast<int>(animation.samplers.size()) - 1;
            channel.target_node = track.node;
            channel.target_path = track.rotation ? "rotation" : "translation";
            animation.channels.push_back(channel);
        }
        model.animations.push_back(animation);
    }
}

template <class T>
bool Finite(const T* values, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}
template <class T>
bool Finite(const std::vector<T>& values) { return Finite(values.data(), values.size()); }

// glTF has no number that is not finite (JSON writes it as null, and bounds
// of NaN make no sense): what would hold one, or "" when nothing does.
std::string NotFinite(const GltfScene& scene) {
    // The lists are searched in this order and the first find is returned, as the beginning of a
    // sentence that WriteGlb completes.
    for (const GltfMesh& mesh : scene.meshes)
        for (const GltfPrimitive& p : mesh.primitives) {
            const char* what = !Finite(p.positions) ? "position" : !Finite(p.normals) ? "normal"
                               : !Finite(p.texcoords) ? "texture coordinate" : !Finite(p.weights) ? "skin weight"
                                                                                                 : nullptr;
            if (what) return "the mesh \"" + mesh.name + "\" has a " + what;
        }
    for (const GltfMaterial& m : scene.materials)
        if (!Finite(m.baseColour, 4) || !Finite(m.emissive, 3) || !Finite(m.specular, 3) ||
            !std::isfinite(m.metallic) || !std::isfinite(m.roughness) || !std::isfinite(m.alphaCutoff))
            return "the material \"" + m.name + "\" has a colour or factor";
    // Both forms of placement are checked whichever one the node uses, so the unused one has to
    // hold finite numbers too.
    for (const GltfNode& n : scene.nodes)
        if (!Finite(n.matrix, 16) || !Finite(n.translation, 3) || !Finite(n.rotation, 4))
            return "the node \"" + n.name + "\" has a placement";
    for (const GltfSkin& skin : scene.skins)
        if (!Finite(skin.inverseBind)) return "the skin \"" + skin.name + "\" has a bind pose";
    for (const GltfAnimation& a : scene.animations) {
        bool finite = Finite(a.times);
        for (const GltfChannel& c : a.channels) finite = finite && Finite(c.values);
        if (!finite) return "the animation \"" + a.name + "\" has a key";
    }
    return "";
}

}  // namespace

// On failure error is set and bytes keeps its old content; on success error is left alone.
bool WriteGlb(const GltfScene& scene, std::string& bytes, std::string& error) {
    const std::string notFinite = NotFinite(scene);
    if (!notFinite.empty()) {
        error = "Unable to write the glTF file: " + notFinite + " that is not a finite number";
        return false;
    }
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Gimbly 3D";
    Packer pack(model);
    // The order of these calls decides only the layout of the buffer, since the lists refer to
    // each other by indices fixed in the scene. AddNodes has no binary data and so takes no
    // packer.
    AddMeshes(scene, model, pack);
    AddMaterials(scene, model, pack);
    AddNodes(scene, model);
    AddSkins(scene, model, pack);
    std::ostringstream out;
    tinygltf::TinyGLTF writer;
    // The JSON library reports what it cannot write by throwing; it stops here.
    try {
        // The last two arguments ask for compact JSON and for the binary container, which carries
        // the packed buffer inside the file.
        if (!writer.WriteGltfSceneToStream(&model, out, false, true)) {
            error = "Unable to write the glTF file";
            return false;
        }
    } catch (const std::exception& e) {
        error = std::string("Unable to write the glTF file: ") + e.what();
        return false;
    }
    bytes = out.str();
    return true;
}
