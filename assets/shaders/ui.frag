#version 330 core
in vec2 vUV;
in vec4 vColor;

uniform sampler2D uTexture;
uniform bool uAlphaOnly;  // the glyph atlas keeps coverage in its red channel

out vec4 fragColor;

void main() {
    vec4 t = texture(uTexture, vUV);
    fragColor = uAlphaOnly ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
