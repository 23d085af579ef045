/*
 * Checks that collision data kept on disk is as good as data built afresh. A mesh is built once to
 * fill the cache folder and again to read it back, and each result is compared with what Bullet
 * makes of the same triangles. Other tests spoil the kept file and expect a logged reason, a
 * correct rebuild and a quiet next read. The second half does the same for triangle lists parsed
 * from OBJ files. The cache folder is a process-wide setting, so the fixture sets it before each
 * test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/physics/collision_mesh.h"
#include "platform/physics/mesh_shape_cache.h"
#include "platform/physics/shape_builder.h"
#include "platform/physics/world.h"
#include "tests/platform/physics/physics_test_scene.h"

namespace rw::physics {
namespace {

// Rolling land, so the tree and the edge angles are not all alike.
ShapeDesc hills(float phase = 0.0f) {
  // The phase shifts the waves along x, so two phases give meshes of the same size and layout but
  // with different heights.
  ShapeDesc mesh = testing::groundMesh(60.0f, 24);
  for (glm::vec3& v : mesh.meshVertices) v.y = 2.0f * std::sin(0.11f * v.x + phase) * std::cos(0.07f * v.z);
  return mesh;
}

// As the builder places them (which turns -0 into +0, so the bytes differ).
std::vector<btScalar> verticesOf(const ShapeDesc& mesh) {
  // Flat x, y, z triples, the form that the file path, the mesh hash and Bullet's own build all
  // take in these tests.
  std::vector<btScalar> out;
  for (const glm::vec3& source : mesh.meshVertices) {
    const glm::vec3 v = source + glm::vec3(0.0f);
    out.insert(out.end(), {v.x, v.y, v.z});
  }
  return out;
}

std::vector<int> indicesOf(const ShapeDesc& mesh) { return {mesh.meshIndices.begin(), mesh.meshIndices.end()}; }

std::vector<char> bytesOf(btOptimizedBvh& bvh) {
  // The 16 spare bytes leave room to move the start up to 15 bytes forward. An address 8 past a
  // multiple of 16 moves by 8, and an aligned one by 0. The buffer starts as zeros, so bytes the
  // tree leaves unwritten cannot differ between two runs.
  std::vector<char> out(bvh.calculateSerializeBufferSize() + 16);
  // serializeInPlace wants 16-byte alignment.
  void* aligned = out.data() + (16 - reinterpret_cast<uintptr_t>(out.data()) % 16) % 16;
  // The last argument asks for no byte swapping, so the bytes are in this machine's order.
  EXPECT_TRUE(bvh.serializeInPlace(aligned, static_cast<unsigned>(bvh.calculateSerializeBufferSize()), false));
  return {static_cast<char*>(aligned), static_cast<char*>(aligned) + bvh.calculateSerializeBufferSize()};
}

struct EdgeAngles {
  int key;
  int flags;
  float a, b, c;
  // Compares the floats exactly: a kept angle has to be the same number, not a close one.
  bool operator==(const EdgeAngles&) const = default;
};

// Lists the entries in the map's own order, so two maps are equal here only if their entries were
// also added in the same order.
std::vector<EdgeAngles> anglesOf(const btTriangleInfoMap& map) {
  std::vector<EdgeAngles> out;
  for (int i = 0; i < map.size(); ++i) {
    const btTriangleInfo& info = *map.getAtIndex(i);
    out.push_back({map.getKeyAtIndex(i).getUid1(), info.m_flags, info.m_edgeV0V1Angle, info.m_edgeV1V2Angle,
                   info.m_edgeV2V0Angle});
  }
  return out;
}

// What Bullet builds for the mesh by itself, the way the game did before it kept anything.
struct BulletsOwn {
  // Bullet's array keeps pointers into these two vectors and the shape keeps one to the array.
  // Declared in this order, each is built after what it points to and destroyed before it.
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  btTriangleInfoMap edges;

  explicit BulletsOwn(const ShapeDesc& mesh) : vertices(verticesOf(mesh)), indices(indicesOf(mesh)) {
    // Counts are in triangles and vertices, strides in bytes: 300 indices make 100 triangles, each
    // 3 ints long.
    array = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                         static_cast<int>(3 * sizeof(int)),
                                                         static_cast<int>(vertices.size() / 3), vertices.data(),
                                                         static_cast<int>(3 * sizeof(btScalar)));
    // The flag asks for the tree with quantised boxes. Both sides must use the same kind for their
    // serialised bytes to match.
    shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
    // Fills the map and also attaches it to the shape, which is where the built shape's map is
    // read from in the comparison.
    btGenerateInternalEdgeInfo(shape.get(), &edges);
  }
};

void expectSameAsBullets(const BuiltShape& built, const ShapeDesc& mesh) {
  auto* shape = dynamic_cast<btBvhTriangleMeshShape*>(built.root.get());
  // A failed ASSERT leaves only this helper, not the test that called it, but it does keep the
  // lines below from using a null shape.
  ASSERT_NE(shape, nullptr);
  BulletsOwn own(mesh);
  EXPECT_EQ(bytesOf(*shape->getOptimizedBvh()), bytesOf(*own.shape->getOptimizedBvh()));
  ASSERT_NE(shape->getTriangleInfoMap(), nullptr);
  EXPECT_EQ(anglesOf(*shape->getTriangleInfoMap()), anglesOf(own.edges));
  EXPECT_EQ(shape->getLocalAabbMin(), own.shape->getLocalAabbMin());
  EXPECT_EQ(shape->getLocalAabbMax(), own.shape->getLocalAabbMax());
}

// Gives each test a cache folder of its own, named after the process and the test, so that tests
// run side by side do not read each other's files.
class MeshShapeCache : public ::testing::Test {
 protected:
  MeshShapeCache()
      : folder_(std::filesystem::temp_directory_path() /
                ("ridgeway-mesh-cache-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // Clears what an earlier run with the same process id may have left. The folder is not created
    // here; it appears when the first file is kept.
    std::filesystem::remove_all(folder_);
    setMeshShapeCacheFolder(folder_);
  }
  ~MeshShapeCache() override {
    // Cleared before the files go, so that later tests in this process do not go on using the
    // removed folder.
    setMeshShapeCacheFolder({});
    std::filesystem::remove_all(folder_);
  }

  // Built and let go at once, so the next build finds no twin in memory.
  static std::string buildLogging(const ShapeDesc& mesh, const std::function<void(const BuiltShape&)>& check) {
    ::testing::internal::CaptureStderr();
    const BuiltShape built = buildShape({mesh}, true, "test mesh");
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Runs after the capture has ended, so the returned log holds only what the build wrote. The
    // shape is still alive here and is released on return.
    check(built);
    return log;
  }

  // The path follows from the triangles alone, so a test can find the file of a mesh that has not
  // been built yet.
  std::filesystem::path fileFor(const ShapeDesc& mesh) const {
    return preparedMeshPath(verticesOf(mesh), indicesOf(mesh));
  }

  std::filesystem::path folder_;
};

TEST_F(MeshShapeCache, AKeptMeshReadsBackAsBulletBuildsIt) {
  const ShapeDesc mesh = hills();
  // Used for both builds, so the written and the read-back shape are each held against a fresh one
  // from Bullet and not just against each other.
  const auto same = [&](const BuiltShape& built) { expectSameAsBullets(built, mesh); };
  EXPECT_EQ(buildLogging(mesh, same), "");
  ASSERT_TRUE(std::filesystem::exists(fileFor(mesh)));
  EXPECT_EQ(fileFor(mesh).parent_path(), folder_);
  EXPECT_EQ(buildLogging(mesh, same), "");  // read back this time
}

TEST_F(MeshShapeCache, OtherTrianglesGetAFileOfTheirOwn) {
  EXPECT_NE(fileFor(hills(0.0f)), fileFor(hills(0.5f)));
  buildLogging(hills(0.0f), [](const BuiltShape&) {});
  EXPECT_FALSE(std::filesystem::exists(fileFor(hills(0.5f))));
}

TEST_F(MeshShapeCache, NothingIsKeptWithoutAFolder) {
  setMeshShapeCacheFolder({});
  const ShapeDesc mesh = hills();
  EXPECT_EQ(buildLogging(mesh, [&](const BuiltShape& built) { expectSameAsBullets(built, mesh); }), "");
  // The fixture removed the folder and nothing else creates it, so its absence shows that the
  // build wrote nothing.
  EXPECT_FALSE(std::filesystem::exists(folder_));
}

// Each spoilt file is said so, built again as Bullet builds it, and written
// anew, so the start after it reads back quietly.
TEST_F(MeshShapeCache, AStaleOrDamagedFileIsSaidSoAndMadeAgain) {
  struct Case {
    const char* name;
    // Works on a copy of the good file, so the cases do not add up.
    std::function<void(std::vector<char>&)> spoil;
    const char* said;
  };
  // The cases that change bytes 0, 8 and 12 expect a message about the kind of file, its format or
  // its Bullet, while damage further in is left to the checksum.
  const Case cases[] = {
      {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 2); }, "is damaged"},
      {"cut to a few bytes", [](std::vector<char>& b) { b.resize(12); }, "is damaged (too short)"},
      {"empty", [](std::vector<char>& b) { b.clear(); }, "is damaged (too short)"},
      {"one byte flipped in the tree", [](std::vector<char>& b) { b[b.size() / 3] ^= 0x40; }, "checksum"},
      {"one byte flipped at the end", [](std::vector<char>& b) { b.back() ^= 0x01; }, "checksum"},
      {"not a cache file", [](std::vector<char>& b) { b[0] = 'X'; }, "not a collision cache file"},
      {"another format", [](std::vector<char>& b) { b[8] = 99; }, "is stale (format 99"},
      {"another Bullet", [](std::vector<char>& b) { b[12] ^= 0x7f; }, "is stale"},
      {"grown", [](std::vector<char>& b) { b.insert(b.end(), 64, '\0'); }, "checksum"},
  };
  const ShapeDesc mesh = hills();
  buildLogging(mesh, [](const BuiltShape&) {});
  const std::filesystem::path file = fileFor(mesh);
  std::vector<char> good(std::filesystem::file_size(file));
  // The stream is a temporary, so the file is closed again at the end of this statement.
  std::ifstream(file, std::ios::binary).read(good.data(), static_cast<std::streamsize>(good.size()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> spoilt = good;
    c.spoil(spoilt);
    // The temporary stream flushes and closes at the semicolon, so the next build sees the whole
    // spoilt file.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(spoilt.data(), static_cast<std::streamsize>(spoilt.size()));
    const auto same = [&](const BuiltShape& built) { expectSameAsBullets(built, mesh); };
    const std::string log = buildLogging(mesh, same);
    EXPECT_NE(log.find(c.said), std::string::npos) << log;
    EXPECT_NE(log.find(file.string()), std::string::npos) << log;
    EXPECT_NE(log.find("building the mesh again"), std::string::npos) << log;
    // An empty log shows that the build before it replaced the spoilt file; otherwise the same
    // complaint would come again.
    EXPECT_EQ(buildLogging(mesh, same), "");
  }
}

// A file that passes its checksum but names triangles past the mesh's end
// (written by a faulty build, say) is refused rather than walked.
TEST_F(MeshShapeCache, ATreeThatNamesTrianglesPastTheMeshIsRefused) {
  const ShapeDesc big = hills();
  buildLogging(big, [](const BuiltShape&) {});
  ShapeDesc small = big;
  // Half the triangles with the same vertices, so the big mesh's tree holds triangle numbers that
  // this mesh does not have.
  small.meshIndices.resize(small.meshIndices.size() / 2);
  // The small mesh's file holds the big mesh's tree, with its header and checksum made to fit.
  std::vector<char> bytes(std::filesystem::file_size(fileFor(big)));
  std::ifstream(fileFor(big), std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const uint64_t smallHash = hashMeshData(verticesOf(small), indicesOf(small));
  const uint64_t indexCount = small.meshIndices.size();
  // The mesh hash at byte 40 and the index count at byte 56 are overwritten with the small mesh's,
  // 8 bytes each. The file then passes as the small mesh's own, and it is the check of the tree
  // that has to refuse it.
  std::memcpy(bytes.data() + 40, &smallHash, 8);
  std::memcpy(bytes.data() + 56, &indexCount, 8);
  std::filesystem::create_directories(fileFor(small).parent_path());
  std::ofstream(fileFor(small), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const std::string log = buildLogging(small, [&](const BuiltShape& built) { expectSameAsBullets(built, small); });
  EXPECT_NE(log.find("do not fit the mesh"), std::string::npos) << log;
}

// The world does the same with a kept mesh as with one it built: rays land
// on the same points and a ball rolls the same way down the same hill.
TEST_F(MeshShapeCache, AWorldOnAKeptMeshRunsAsOnABuiltOne) {
  const auto run = [] {
    // The world lives inside the lambda, so its shape is gone when a run ends and the next run has
    // to go to the file or build again.
    World world;
    world.addBody(testing::staticBody(hills()));
    std::vector<float> trace;
    for (int i = 0; i < 200; ++i) {
      const float x = -50.0f + 0.5f * static_cast<float>(i);
      // A miss adds nothing, which would make the traces differ in length and so still fail the
      // comparison.
      if (auto hit = world.rayCast({x, 10, 0.3f * x}, {0, -1, 0}, 30.0f)) {
        trace.insert(trace.end(), {hit->point.y, hit->normal.x, hit->normal.y, hit->normal.z});
      }
    }
    const BodyId body = world.addBody(testing::ball({3, 4, -2}));
    for (int i = 0; i < 300; ++i) {
      // 300 steps of 0.02 s let the ball move for 6 s, long enough for a small difference in the
      // ground to grow visible in its path.
      world.step(0.02f);
      const glm::vec3 p = world.pose(body).position;
      trace.insert(trace.end(), {p.x, p.y, p.z});
    }
    return trace;
  };
  const std::vector<float> built = run();
  ASSERT_TRUE(std::filesystem::exists(fileFor(hills())));
  // Compared without tolerance: the first run built the mesh, this one reads the kept file, and
  // the last has no folder and builds again.
  EXPECT_EQ(run(), built);
  setMeshShapeCacheFolder({});
  EXPECT_EQ(run(), built);
}


// The OBJ files' positions --------------------------------------------------------

constexpr const char* kTwoTriangles = "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nf 1 2 3\nf 1 3 4\n";

// A content folder of its own for each read: the positions are kept in
// memory by file, so only another folder reaches the cache folder again.
std::filesystem::path contentWith(const std::filesystem::path& root, const std::string& name, const char* obj) {
  const std::filesystem::path dir = root / name;
  std::filesystem::create_directories(dir);
  // The name is the same in each folder, so only the folder tells one read from another. The
  // temporary stream closes the file at the end of the statement.
  std::ofstream(dir / "piece.obj") << obj;
  return dir;
}

std::vector<std::filesystem::path> filesEndingIn(const std::filesystem::path& folder, const std::string& ending) {
  std::vector<std::filesystem::path> out;
  // Iterating over a folder that does not exist would throw; before anything is kept, the answer
  // is simply an empty list.
  if (!std::filesystem::exists(folder)) return out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().string().ends_with(ending)) out.push_back(entry.path());
  }
  return out;
}

// Reads OBJ text through meshTriangles() with the same cache folder as the mesh tests. Each read
// needs a name not used before in the test, or the list in memory would answer instead of the
// file.
class KeptObjTriangles : public MeshShapeCache {
 protected:
  std::vector<glm::vec3> read(const std::string& name, const char* obj, std::string* log = nullptr) {
    // Beside the cache folder and not inside it, so the source files stay apart from the kept
    // ones.
    const std::filesystem::path dir = contentWith(folder_.parent_path() / (folder_.filename().string() + "-content"),
                                                  name, obj);
    std::string error;
    ::testing::internal::CaptureStderr();
    const std::vector<glm::vec3>* triangles = meshTriangles("piece.obj", dir, &error);
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (log) *log = said;
    EXPECT_NE(triangles, nullptr) << error;
    // Returns a copy, so the result does not depend on the list held in memory. A failed read
    // gives an empty list, which the callers' size checks then catch.
    return triangles ? *triangles : std::vector<glm::vec3>{};
  }
  // Runs before the base destructor, which removes only the cache folder; folder_ is still there
  // to build the name from.
  ~KeptObjTriangles() override {
    std::filesystem::remove_all(folder_.parent_path() / (folder_.filename().string() + "-content"));
  }
};

TEST_F(KeptObjTriangles, ReadBackAsTheFileParses) {
  const std::vector<glm::vec3> parsed = read("first", kTwoTriangles);
  // Two faces with three corners each; corners shared by both faces are stored twice.
  ASSERT_EQ(parsed.size(), 6u);
  ASSERT_EQ(filesEndingIn(folder_, ".tris").size(), 1u);
  std::string log;
  // Another folder but the same text, and the list is still found: it is kept by the file's
  // contents and not by its path.
  EXPECT_EQ(read("second", kTwoTriangles, &log), parsed);
  EXPECT_EQ(log, "");
}

TEST_F(KeptObjTriangles, AnEditedFileIsParsedAfresh) {
  read("before", kTwoTriangles);
  const std::vector<glm::vec3> edited = read("after", "v 0 0 0\nv 2 0 0\nv 2 0 2\nf 1 2 3\n");
  ASSERT_EQ(edited.size(), 3u);
  EXPECT_EQ(edited[1], glm::vec3(2, 0, 0));
  // The list kept for the old text stays beside the new one.
  EXPECT_EQ(filesEndingIn(folder_, ".tris").size(), 2u);
}

TEST_F(KeptObjTriangles, ADamagedListIsSaidSoAndTheFileParsedAgain) {
  const std::vector<glm::vec3> parsed = read("first", kTwoTriangles);
  const std::vector<std::filesystem::path> kept = filesEndingIn(folder_, ".tris");
  ASSERT_EQ(kept.size(), 1u);
  // As with the meshes, each case spoils a fresh copy. Byte 0 belongs to the mark of the file's
  // kind and byte 8 to what ties the list to its source, so those two have messages of their own.
  const struct {
    const char* name;
    std::function<void(std::vector<char>&)> spoil;
    const char* said;
  } cases[] = {
      {"a position changed", [](std::vector<char>& b) { b.back() ^= 0x10; }, "checksum"},
      {"cut short", [](std::vector<char>& b) { b.erase(b.end() - 5, b.end()); }, "checksum"},
      {"too short for its header", [](std::vector<char>& b) { b.resize(10); }, "too short"},
      {"another kind of file", [](std::vector<char>& b) { b[0] = '#'; }, "not a triangle list"},
      {"kept for another file", [](std::vector<char>& b) { b[8] ^= 1; }, "made for another file"},
  };
  std::vector<char> good(std::filesystem::file_size(kept[0]));
  std::ifstream(kept[0], std::ios::binary).read(good.data(), static_cast<std::streamsize>(good.size()));
  // Goes up at every read, giving folders again0, after1, again2 and so on, so that no read is
  // answered from memory.
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> spoilt = good;
    c.spoil(spoilt);
    std::ofstream(kept[0], std::ios::binary | std::ios::trunc)
        .write(spoilt.data(), static_cast<std::streamsize>(spoilt.size()));
    std::string log;
    EXPECT_EQ(read("again" + std::to_string(run++), kTwoTriangles, &log), parsed);
    EXPECT_NE(log.find(c.said), std::string::npos) << log;
    EXPECT_NE(log.find(kept[0].string()), std::string::npos) << log;
    EXPECT_EQ(read("after" + std::to_string(run++), kTwoTriangles, &log), parsed);
    EXPECT_EQ(log, "");  // written anew
  }
}

}  // namespace
}  // namespace rw::physics
