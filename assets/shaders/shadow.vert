#version 330 core
// Depth from the light's point of view.
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;

uniform mat4 uLightViewProjection;

void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
